#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/math/Math.h"
#include "engine/render/GpuOwner.h"

namespace engine {

class GraphicsContext;

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
    Color color = Color::White();
    float bone = 0;  // index into a skinned draw's bone matrices; ignored otherwise
};

// A range of the index list drawn with one material slot.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Triangles, wound clockwise when seen from their front (outside): the engine culls
// counter-clockwise faces. So for a triangle (a, b, c) the outward normal is
// cross(b - a, c - a).
class Mesh : public Object {
public:
    explicit Mesh(std::string name = {});
    ~Mesh() override;

    // Replaces the geometry. Without submeshes the whole index list is one. Fails (and keeps the
    // old geometry) when the index count is not a multiple of 3, an index is out of range, or a
    // submesh leaves the list.
    Result<void> SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices,
                             std::vector<SubMesh> subMeshes = {});

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    std::span<const SubMesh> SubMeshes() const { return _subMeshes; }
    size_t TriangleCount() const { return _indices.size() / 3; }
    const Bounds& GetBounds() const { return _bounds; }
    bool HasBones() const { return _hasBones; }

    struct Gpu {
        uint32_t vertexArray = 0;
        uint32_t vertexBuffer = 0;
        uint32_t indexBuffer = 0;
    };
    // The GL vertex array in `context` (attributes 0-4 bound), uploading first after a change.
    const Gpu& Upload(GraphicsContext& context);

private:
    void ReleaseGpu();

    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<SubMesh> _subMeshes;
    Bounds _bounds;
    bool _hasBones = false;
    GpuOwner _gpuOwner;
    Gpu _gpu;
    bool _dirty = true;
};

}  // namespace engine
