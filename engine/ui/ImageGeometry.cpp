#include "engine/ui/ImageGeometry.h"

#include <array>
#include <cassert>
#include <cmath>

#include "engine/math/Math.h"

namespace engine {

namespace {

// A point given as fractions of the rect (0..1 each way) with the uv it has there.
UiVertex VertexAt(const Rect& rect, const Vec2& uvMin, const Vec2& uvMax, const Color& color,
                  const Vec2& fraction) {
    return {Vec2{rect.x, rect.y} + fraction * rect.Size(), uvMin + (uvMax - uvMin) * fraction,
            color};
}

void AppendPart(UiMesh& mesh, const Rect& rect, const Vec2& uvMin, const Vec2& uvMax,
                const Color& color, const Vec2& from, const Vec2& to) {
    UiQuad quad;
    const Vec2 min = Vec2{rect.x, rect.y} + from * rect.Size();
    const Vec2 size = (to - from) * rect.Size();
    quad.rect = {min.x, min.y, size.x, size.y};
    quad.uvMin = uvMin + (uvMax - uvMin) * from;
    quad.uvMax = uvMin + (uvMax - uvMin) * to;
    quad.color = color;
    mesh.AddQuad(quad);
}

float StartAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right:
            return 0;
        case FillOrigin::Top:
            return 0.5f * kPi;
        case FillOrigin::Left:
            return kPi;
        case FillOrigin::Bottom:
            return 1.5f * kPi;
    }
    return 0;
}

// Where a ray from the centre at `angle` leaves the square [-1, 1]^2.
Vec2 SquareEdgePoint(float angle) {
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    return dir / std::max(std::abs(dir.x), std::abs(dir.y));
}

// The sector is measured in the rect's own fractions, as if it were square, so a quarter
// fill is a quarter of any rect. The region is star-shaped about the centre: a fan from the
// centre through the edge points and the corners it passes covers it exactly.
void AppendRadial(UiMesh& mesh, const Rect& rect, const Vec2& uvMin, const Vec2& uvMax,
                  const Color& color, FillOrigin origin, bool clockwise, float amount) {
    const float sweep = amount * 2 * kPi;
    const float sign = clockwise ? -1.0f : 1.0f;
    const float start = StartAngle(origin);
    auto toFraction = [](const Vec2& square) { return (square + Vec2{1, 1}) * 0.5f; };

    // The rim: the start edge point, the corners the sweep passes in sweep order, the end
    // edge point. Corners sit at 45 + 90k degrees.
    std::array<float, 6> offsets;
    std::array<Vec2, 6> rim;
    int count = 0;
    rim[count] = SquareEdgePoint(start);
    offsets[count++] = 0;
    for (int k = 0; k < 4; ++k) {
        const float corner = 0.25f * kPi + 0.5f * kPi * static_cast<float>(k);
        const float offset = Repeat(sign * (corner - start), 2 * kPi);
        if (offset <= 0 || offset >= sweep) continue;
        int at = count++;
        for (; at > 1 && offsets[at - 1] > offset; --at) {
            offsets[at] = offsets[at - 1];
            rim[at] = rim[at - 1];
        }
        offsets[at] = offset;
        rim[at] = SquareEdgePoint(corner);
    }
    rim[count++] = SquareEdgePoint(start + sign * sweep);

    const UiVertex centre = VertexAt(rect, uvMin, uvMax, color, {0.5f, 0.5f});
    for (int i = 0; i + 1 < count; ++i) {
        UiVertex a = VertexAt(rect, uvMin, uvMax, color, toFraction(rim[i]));
        UiVertex b = VertexAt(rect, uvMin, uvMax, color, toFraction(rim[i + 1]));
        if (clockwise) std::swap(a, b);  // keep every triangle counter-clockwise
        mesh.AddTriangle(centre, a, b);
    }
}

}  // namespace

void AppendSimpleImage(UiMesh& mesh, const Rect& rect, const Vec2& uvMin, const Vec2& uvMax,
                       const Color& color) {
    mesh.AddQuad({rect, uvMin, uvMax, color, 0});
}

void AppendFilledImage(UiMesh& mesh, const Rect& rect, const Vec2& uvMin, const Vec2& uvMax,
                       const Color& color, const ImageFill& fill) {
    assert(FillOriginFits(fill.method, fill.origin));
    const float amount = std::isnan(fill.amount) ? 0.0f : Clamp01(fill.amount);
    if (amount <= 0) return;
    if (amount >= 1) {
        AppendSimpleImage(mesh, rect, uvMin, uvMax, color);
        return;
    }
    switch (fill.method) {
        case FillMethod::Horizontal:
            if (fill.origin == FillOrigin::Left) {
                AppendPart(mesh, rect, uvMin, uvMax, color, {0, 0}, {amount, 1});
            } else {
                AppendPart(mesh, rect, uvMin, uvMax, color, {1 - amount, 0}, {1, 1});
            }
            return;
        case FillMethod::Vertical:
            if (fill.origin == FillOrigin::Bottom) {
                AppendPart(mesh, rect, uvMin, uvMax, color, {0, 0}, {1, amount});
            } else {
                AppendPart(mesh, rect, uvMin, uvMax, color, {0, 1 - amount}, {1, 1});
            }
            return;
        case FillMethod::Radial360:
            AppendRadial(mesh, rect, uvMin, uvMax, color, fill.origin, fill.clockwise, amount);
            return;
    }
}

}  // namespace engine
