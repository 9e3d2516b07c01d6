#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

// Screen or canvas rectangle, y up. Half-open: the max edges are outside, so two rects that
// share an edge never both claim a point on it.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    bool Contains(const Vec2& p) const;
    bool Overlaps(const Rect& o) const;  // shared edges do not overlap
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
