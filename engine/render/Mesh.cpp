/*
 * Keeps a mesh's triangles in main memory and mirrors them into GL buffers on demand. SetGeometry
 * checks all of its input before it stores any, then sets the dirty flag. Upload makes the GL
 * objects when the mesh has none in the given context, refills them if the flag is set, and clears
 * it. So changing geometry needs no GL calls, and repeated draws cost no copying.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstddef>

#include "engine/render/GraphicsContext.h"
#include "engine/render/VertexLayout.h"

namespace engine {

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

Mesh::~Mesh() {
    ReleaseGpu();
}

Result<void> Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices,
                               std::vector<SubMesh> subMeshes) {
    if (indices.size() % 3 != 0)
        return Result<void>::Fail(fmt::format("mesh '{}': {} indices do not make whole triangles",
                                              Name(), indices.size()));
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return Result<void>::Fail(
                fmt::format("mesh '{}': index {} at {} is past the {} vertices", Name(), indices[i],
                            i, vertices.size()));
    if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const SubMesh& sub = subMeshes[s];
        // The sum is taken in size_t because 32 bits could wrap: 4294967295 + 3 would become 2 and
        // pass.
        if (sub.indexCount % 3 != 0 || size_t(sub.firstIndex) + sub.indexCount > indices.size())
            return Result<void>::Fail(fmt::format(
                "mesh '{}': submesh {} ({} indices from {}) leaves the {} indices or splits a "
                "triangle",
                Name(), s, sub.indexCount, sub.firstIndex, indices.size()));
    }
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _subMeshes = std::move(subMeshes);
    // Both results are rebuilt from nothing, so an empty mesh ends with no bones and default
    // bounds.
    _hasBones = false;
    _bounds = Bounds();
    if (!_vertices.empty()) {
        Vec3 lo = _vertices[0].position, hi = lo;
        for (const Vertex& v : _vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            _hasBones = _hasBones || v.bone != 0;
        }
        _bounds.SetMinMax(lo, hi);
    }
    _dirty = true;
    return {};
}

void Mesh::ReleaseGpu() {
    if (_gpuOwner.Release()) {
        glDeleteVertexArrays(1, &_gpu.vertexArray);
        glDeleteBuffers(1, &_gpu.vertexBuffer);
        glDeleteBuffers(1, &_gpu.indexBuffer);
    }
    _gpu = {};
}

const Mesh::Gpu& Mesh::Upload(GraphicsContext& context) {
    if (!_gpuOwner.IsIn(context)) {
        ReleaseGpu();
        context.MakeCurrent();
        glGenVertexArrays(1, &_gpu.vertexArray);
        glGenBuffers(1, &_gpu.vertexBuffer);
        glGenBuffers(1, &_gpu.indexBuffer);
        _gpuOwner.Adopt(context);
        // The vertex array records the buffers and attributes set while it is bound, so it is
        // unbound only after the index buffer.
        glBindVertexArray(_gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _gpu.vertexBuffer);
        BindVertexAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _gpu.indexBuffer);
        glBindVertexArray(0);
        // The new buffers hold nothing yet, even if the geometry has not changed.
        _dirty = true;
    }
    if (_dirty) {
        // The index buffer binding belongs to the bound vertex array; without this, the unbind
        // below would detach it.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, _gpu.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(Vertex)),
                     _vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _gpu.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indices.size() * sizeof(uint32_t)),
                     _indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        _dirty = false;
    }
    return _gpu;
}

}  // namespace engine
