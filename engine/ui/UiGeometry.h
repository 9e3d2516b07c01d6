#pragma once
// What the UI hands the render layer: triangles in canvas units with texture coordinates and
// colours, and axis-aligned quads for glyphs and plain images.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// An axis-aligned quad. uvMin belongs to the rect's bottom-left corner and uvMax to its
// top-right one; either may be the larger, so a texture stored top row first needs no flip.
struct UiQuad {
    Rect rect;
    Vec2 uvMin{0, 0};
    Vec2 uvMax{1, 1};
    Color color;
    int page = 0;  // which atlas page (or texture) the uvs refer to
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    void AddQuad(const UiQuad& quad);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
};

}  // namespace engine
