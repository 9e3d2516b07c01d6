#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace engine {

// World-space geometry rebuilt for every camera: line ribbons, particle billboards and sprite
// quads. All of a frame's pieces share one vertex and one index list.
class TransientGeometry {
public:
    struct Range {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    void Clear();
    // Ribbons and billboards turn to face the camera at `eye` (with its right and up axes).
    Range AddLine(const LineItem& line, const Vec3& eye);
    Range AddParticles(const ParticleBurst& burst, const Vec3& right, const Vec3& up);
    Range AddSprite(const SpriteItem& sprite);
    // Ready-made triangles; indices count from the first of `vertices`.
    Range AddTriangles(std::span<const Vertex> vertices, std::span<const uint32_t> indices);

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

private:
    uint32_t Add(const Vec3& position, const Vec2& uv, const Color& color);
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace engine
