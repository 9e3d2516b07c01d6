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
    for (uint32_t i : mesh.indices) _indices.push_back(base + i);
    const auto count = static_cast<uint32_t>(mesh.indices.size());
    if (!_batches.empty() && _batches.back().texture == texture) {
        _batches.back().indexCount += count;
    } else {
        _batches.push_back({texture, first, count});
    }
}

}  // namespace engine
