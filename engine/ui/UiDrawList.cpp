/*
 * Gathers UI triangles into shared vertex and index arrays, with batches marking which index range
 * uses which texture. Only the last batch is ever extended, since joining an earlier one would
 * change the draw order.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
}

void UiDrawList::Append(const UiMesh& mesh, const UiTextureKey& texture) {
    if (mesh.indices.empty()) return;
    const auto base = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    const auto first = static_cast<uint32_t>(_indices.size());
    // Mesh indices count from the mesh's own first vertex; after 4 stored vertices, its index 2
    // becomes 6.
    for (uint32_t i : mesh.indices) _indices.push_back(base + i);
    const auto count = static_cast<uint32_t>(mesh.indices.size());
    if (!_batches.empty() && _batches.back().texture == texture) {
        _batches.back().indexCount += count;
    } else {
        _batches.push_back({texture, first, count});
    }
}

void UiDrawList::Append(const UiDrawList& other) {
    const auto base = static_cast<uint32_t>(_vertices.size());
    const auto firstIndex = static_cast<uint32_t>(_indices.size());
    _vertices.insert(_vertices.end(), other._vertices.begin(), other._vertices.end());
    for (uint32_t i : other._indices) _indices.push_back(base + i);
    for (const UiDrawBatch& batch : other._batches) {
        // Besides the texture, the ranges must touch: a batch is one continuous run of indices, so
        // a gap would draw triangles that belong to neither.
        if (!_batches.empty() && _batches.back().texture == batch.texture &&
            _batches.back().firstIndex + _batches.back().indexCount ==
                firstIndex + batch.firstIndex) {
            _batches.back().indexCount += batch.indexCount;
        } else {
            _batches.push_back({batch.texture, firstIndex + batch.firstIndex, batch.indexCount});
        }
    }
}

}  // namespace engine
