/*
 * Turns lines, particles, sprites and ready-made triangles into indexed triangles in two shared
 * lists. Each public Add method appends its vertices and indices and returns the index range it
 * filled, so pieces can be drawn separately from one buffer. Indices count from the start of the
 * shared vertex list. Clear empties both lists, after which ranges handed out earlier no longer
 * apply.
 */
#include "engine/render/TransientGeometry.h"

#include "engine/render/ParticleBurst.h"
#include "engine/render/Sprite.h"

namespace engine {

void TransientGeometry::Clear() {
    _vertices.clear();
    _indices.clear();
}

uint32_t TransientGeometry::Add(const Vec3& position, const Vec2& uv, const Color& color) {
    Vertex v;
    v.position = position;
    v.uv = uv;
    v.color = color;
    v.normal = vec3::Up;
    _vertices.push_back(v);
    return static_cast<uint32_t>(_vertices.size() - 1);
}

// Corners must be given in order around the quad, because the two triangles share the diagonal
// from a to c.
void TransientGeometry::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    _indices.insert(_indices.end(), {a, b, c, a, c, d});
}

TransientGeometry::Range TransientGeometry::AddLine(const LineItem& line, const Vec3& eye) {
    Range range{static_cast<uint32_t>(_indices.size()), 0};
    const auto& p = line.points;
    if (p.size() < 2) return range;
    float total = 0;
    for (size_t i = 1; i < p.size(); ++i) total += glm::length(p[i] - p[i - 1]);
    // Points that all coincide have no direction, and the division by `total` below would be by
    // zero.
    if (total <= 0) return range;

    float along = 0;
    Vec3 lastSide{1, 0, 0};
    uint32_t previous = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (i > 0) along += glm::length(p[i] - p[i - 1]);
        // The fraction of length covered, not of points: points at 0, 1 and 4 give t = 0, 0.25 and
        // 1, so width and colour change evenly along the line.
        const float t = along / total;
        // The ribbon's width lies across the line and square to the view.
        const Vec3 tangent = p[std::min(i + 1, p.size() - 1)] - p[i > 0 ? i - 1 : 0];
        Vec3 side = glm::cross(tangent, eye - p[i]);
        const float length = glm::length(side);
        // The cross product vanishes when the line runs straight at the eye or the neighbouring
        // points coincide. Reusing the last side avoids dividing by zero and keeps the ribbon from
        // twisting there.
        side = length > 1e-6f ? side / length : lastSide;
        lastSide = side;
        const float half = 0.5f * engine::Lerp(line.startWidth, line.endWidth, t);
        const Color color = engine::Lerp(line.startColor, line.endColor, t);
        const uint32_t a = Add(p[i] - side * half, {t, 0}, color);
        Add(p[i] + side * half, {t, 1}, color);
        // Each point adds two vertices in a row, so the partner of `previous` is previous + 1 and
        // that of `a` is a + 1.
        if (i > 0) AddQuad(previous, previous + 1, a + 1, a);
        previous = a;
    }
    range.indexCount = static_cast<uint32_t>(_indices.size()) - range.firstIndex;
    return range;
}

TransientGeometry::Range TransientGeometry::AddParticles(const ParticleBurst& burst,
                                                         const Vec3& right, const Vec3& up) {
    Range range{static_cast<uint32_t>(_indices.size()), 0};
    for (const Particle& particle : burst.Particles()) {
        // Half the size each way from the centre makes a quad `size` wide, provided `right` and
        // `up` have unit length.
        const Vec3 r = right * (particle.size * 0.5f), u = up * (particle.size * 0.5f);
        const Vec3& c = particle.position;
        const uint32_t a = Add(c - r - u, {0, 0}, particle.color);
        Add(c - r + u, {0, 1}, particle.color);
        Add(c + r + u, {1, 1}, particle.color);
        Add(c + r - u, {1, 0}, particle.color);
        AddQuad(a, a + 1, a + 2, a + 3);
    }
    range.indexCount = static_cast<uint32_t>(_indices.size()) - range.firstIndex;
    return range;
}

TransientGeometry::Range TransientGeometry::AddSprite(const SpriteItem& item) {
    Range range{static_cast<uint32_t>(_indices.size()), 0};
    const Sprite& sprite = *item.sprite;
    const Vec2 size = sprite.WorldSize();
    // Puts the pivot at the local origin: a 2 x 1 sprite with pivot (0.5, 0.5) spans (-1, -0.5) to
    // (1, 0.5), and with pivot (0, 0) it spans (0, 0) to (2, 1).
    const Vec2 lo = -sprite.Pivot() * size, hi = lo + size;
    Rect uv = sprite.UvRect();
    float u0 = uv.x, u1 = uv.XMax(), v0 = uv.y, v1 = uv.YMax();
    // Flipping swaps texture coordinates and leaves the corners alone, so the picture mirrors
    // within the same quad, even with an off-centre pivot, and the winding stays as it was.
    if (item.flipX) std::swap(u0, u1);
    if (item.flipY) std::swap(v0, v1);
    auto at = [&](float x, float y) { return Vec3(item.world * Vec4(x, y, 0, 1)); };
    const uint32_t a = Add(at(lo.x, lo.y), {u0, v0}, item.color);
    Add(at(lo.x, hi.y), {u0, v1}, item.color);
    Add(at(hi.x, hi.y), {u1, v1}, item.color);
    Add(at(hi.x, lo.y), {u1, v0}, item.color);
    AddQuad(a, a + 1, a + 2, a + 3);
    range.indexCount = 6;
    return range;
}

TransientGeometry::Range TransientGeometry::AddTriangles(std::span<const Vertex> vertices,
                                                         std::span<const uint32_t> indices) {
    Range range{static_cast<uint32_t>(_indices.size()), static_cast<uint32_t>(indices.size())};
    // Taken before the insert: with 10 vertices present, incoming index 2 becomes 12. The spans
    // must not view this object's own lists, since growing those may move their storage.
    const auto base = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    for (uint32_t i : indices) _indices.push_back(base + i);
    return range;
}

}  // namespace engine
