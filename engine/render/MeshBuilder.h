#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Mesh.h"

namespace engine {

// Collects triangles for a Mesh. Every triangle is wound to agree with its vertices' normals, so
// shapes only have to get their normals right to be culled right.
class MeshBuilder {
public:
    uint32_t AddVertex(const Vertex& vertex);
    // Skips degenerate (zero-area) triangles.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A flat convex polygon with its own vertices; `outward` picks its front side. UVs are the
    // points projected onto the face, spanning 0..1 over its extent, upright when seen from the
    // front (v along the world's up, or +z for a horizontal face).
    void AddFlatPolygon(std::span<const Vec3> points, const Vec3& outward);

    size_t VertexCount() const { return _vertices.size(); }
    std::unique_ptr<Mesh> Build(std::string name);

private:
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace engine
