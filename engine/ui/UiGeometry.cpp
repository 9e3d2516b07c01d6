/*
 * Adds quads and triangles to an indexed mesh, shifting each shape's indices by the vertices
 * already present.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>

namespace engine {

void UiMesh::AddQuad(const UiQuad& quad) {
    // A new graphic's first quad takes its room at once, not one push at a time.
    if (vertices.capacity() < vertices.size() + 4)
        vertices.reserve(std::max(2 * vertices.capacity(), vertices.size() + 4));
    // Taking at least double the capacity keeps growth geometric; reserving just 6 more would
    // reallocate for nearly every quad.
    if (indices.capacity() < indices.size() + 6)
        indices.reserve(std::max(2 * indices.capacity(), indices.size() + 6));
    const auto base = static_cast<uint32_t>(vertices.size());
    const Rect& r = quad.rect;
    vertices.push_back({{r.XMin(), r.YMin()}, {quad.uvMin.x, quad.uvMin.y}, quad.color});
    vertices.push_back({{r.XMax(), r.YMin()}, {quad.uvMax.x, quad.uvMin.y}, quad.color});
    vertices.push_back({{r.XMax(), r.YMax()}, {quad.uvMax.x, quad.uvMax.y}, quad.color});
    vertices.push_back({{r.XMin(), r.YMax()}, {quad.uvMin.x, quad.uvMax.y}, quad.color});
    // Corners run from bottom left through bottom right and top right to top left, and two
    // triangles share the 0-2 diagonal. A second quad gets 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    for (uint32_t i : {0u, 1u, 2u}) indices.push_back(base + i);
}

}  // namespace engine
