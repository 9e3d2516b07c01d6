#pragma once
#include <cstdint>

namespace engine {

// Attribute slots shared by every engine shader.
enum VertexAttribute : uint32_t {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrColor = 3,
    kAttrBone = 4,
    kAttrInstanceMatrix = 5,  // four columns: 5..8
    kAttrInstanceColor = 9,
};

// Points attributes 0-4 at engine::Vertex records in the bound GL_ARRAY_BUFFER (and enables
// them); the bound vertex array keeps the setup.
void BindVertexAttributes();

}  // namespace engine
