#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Texture;

// Screen-space triangles drawn over a finished frame (the UI): positions in pixels from the
// bottom left of the target.
struct OverlayVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// A run of overlay triangles with one texture (nullptr: plain white), optionally clipped to a
// rect in pixels.
struct OverlayBatch {
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clipped = false;
    Rect clip;
};

}  // namespace engine
