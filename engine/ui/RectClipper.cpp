/*
 * Cuts UI geometry to an axis-aligned rect, by a short route for quads and a general one for
 * triangle meshes. A quad stays a rect, so only its edges and uvs are worked out again. A triangle
 * can become a polygon: it goes through four half-plane cuts in turn and is split back into
 * triangles.
 */
#include "engine/ui/RectClipper.h"

#include <algorithm>
#include <array>

#include "engine/math/Math.h"

namespace engine {

namespace {

// Needs from != to. ClipQuad calls it only after finding an overlap with some width and height, so
// the quad itself has both.
float Fraction(float v, float from, float to) {
    return (v - from) / (to - from);
}

UiVertex Mix(const UiVertex& a, const UiVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            LerpUnclamped(a.color, b.color, t)};
}

// A triangle cut by four half-planes has at most seven corners.
using Polygon = std::array<UiVertex, 8>;

// Keeps the part of the polygon where sign * (position[axis] - limit) >= 0.
int ClipAgainst(const Polygon& in, int count, Polygon& out, int axis, float limit, float sign) {
    int outCount = 0;
    for (int i = 0; i < count; ++i) {
        const UiVertex& a = in[i];
        const UiVertex& b = in[(i + 1) % count];
        const float da = sign * (a.position[axis] - limit);
        const float db = sign * (b.position[axis] - limit);
        if (da >= 0) out[outCount++] = a;
        // The two ends lie on opposite sides here, so da - db cannot be zero. With da = 3 and db =
        // -1 the new corner is at t = 0.75.
        if ((da >= 0) != (db >= 0)) out[outCount++] = Mix(a, b, da / (da - db));
    }
    return outCount;
}

}  // namespace

bool ClipQuad(UiQuad& quad, const Rect& clip) {
    const Rect& r = quad.rect;
    const float xMin = std::max(r.XMin(), clip.XMin());
    const float xMax = std::min(r.XMax(), clip.XMax());
    const float yMin = std::max(r.YMin(), clip.YMin());
    const float yMax = std::min(r.YMax(), clip.YMax());
    if (xMin >= xMax || yMin >= yMax) return false;
    // Saved first, because quad.uvMin is overwritten before uvMax is derived from it.
    const Vec2 uvMin = quad.uvMin;
    const Vec2 uvSpan = quad.uvMax - quad.uvMin;
    quad.uvMin = uvMin + uvSpan * Vec2{Fraction(xMin, r.XMin(), r.XMax()),
                                       Fraction(yMin, r.YMin(), r.YMax())};
    quad.uvMax = uvMin + uvSpan * Vec2{Fraction(xMax, r.XMin(), r.XMax()),
                                       Fraction(yMax, r.YMin(), r.YMax())};
    quad.rect = {xMin, yMin, xMax - xMin, yMax - yMin};
    return true;
}

void ClipMesh(const UiMesh& in, const Rect& clip, UiMesh& out) {
    Polygon a, b;
    for (size_t t = 0; t + 2 < in.indices.size(); t += 3) {
        const UiVertex* corner[3] = {&in.vertices[in.indices[t]], &in.vertices[in.indices[t + 1]],
                                     &in.vertices[in.indices[t + 2]]};
        Vec2 lo = corner[0]->position, hi = lo;
        for (const UiVertex* v : corner) {
            lo = glm::min(lo, v->position);
            hi = glm::max(hi, v->position);
        }
        if (hi.x <= clip.XMin() || lo.x >= clip.XMax() || hi.y <= clip.YMin() ||
            lo.y >= clip.YMax()) {
            continue;
        }
        // Wholly inside: the triangle goes through uncut.
        if (lo.x >= clip.XMin() && hi.x <= clip.XMax() && lo.y >= clip.YMin() &&
            hi.y <= clip.YMax()) {
            out.AddTriangle(*corner[0], *corner[1], *corner[2]);
            continue;
        }
        for (int i = 0; i < 3; ++i) a[i] = *corner[i];
        // ClipAgainst reads one polygon while it writes the other, so a and b swap roles on each
        // pass; after four passes the result is in a.
        int count = ClipAgainst(a, 3, b, 0, clip.XMin(), 1);
        count = ClipAgainst(b, count, a, 0, clip.XMax(), -1);
        count = ClipAgainst(a, count, b, 1, clip.YMin(), 1);
        count = ClipAgainst(b, count, a, 1, clip.YMax(), -1);
        // A fan from the first corner works because a cut triangle stays convex. Five corners give
        // three triangles, and fewer than three give none.
        for (int i = 1; i + 1 < count; ++i) out.AddTriangle(a[0], a[i], a[i + 1]);
    }
}

}  // namespace engine
