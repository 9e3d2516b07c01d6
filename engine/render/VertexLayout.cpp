/*
 * Describes the fields of Vertex to GL, so that a vertex buffer can feed the shader inputs.
 * Strides and offsets come from the struct itself, but component counts and types are written out
 * by hand and must be changed along with it. The per-instance slots are left for other code to set
 * up.
 */
#include "engine/render/VertexLayout.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/render/Mesh.h"

namespace engine {

void BindVertexAttributes() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // With a buffer bound, GL reads this pointer argument as a byte offset into it.
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
    // Passed as a single float, so the shader input is a float too, even though it serves as an
    // index.
    glEnableVertexAttribArray(kAttrBone);
    glVertexAttribPointer(kAttrBone, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, bone)));
}

}  // namespace engine
