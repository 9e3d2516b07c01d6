#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiTextureKey.h"

namespace engine {

// A run of triangles that share a texture, drawn in list order.
struct UiDrawBatch {
    UiTextureKey texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Everything the canvases draw this frame, in screen pixels (origin bottom left), in draw
// order. Keeps its storage between frames.
class UiDrawList {
public:
    void Clear();
    // Appends triangles already in screen pixels; joins the last batch when the texture matches.
    void Append(const UiMesh& screenMesh, const UiTextureKey& texture);
    // Appends another list's triangles after these, batches joined where textures meet.
    void Append(const UiDrawList& other);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<UiDrawBatch>& Batches() const { return _batches; }
    bool Empty() const { return _batches.empty(); }

private:
    std::vector<UiVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<UiDrawBatch> _batches;
};

}  // namespace engine
