#pragma once
#include <cmath>

#include "engine/ui/UiGeometry.h"

namespace enginetest {

// Sum of the mesh's triangle areas, signed: counter-clockwise counts positive.
inline float MeshArea(const engine::UiMesh& mesh) {
    float area = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const engine::Vec2 a = mesh.vertices[mesh.indices[i]].position;
        const engine::Vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const engine::Vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

}  // namespace enginetest
