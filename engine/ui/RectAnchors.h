#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Bottom, Top };

// How a rect sits in its parent: anchors as fractions of the parent's rect, the pivot as a
// fraction of its own rect, and the offsets measured from the anchors.
struct RectAnchors {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    bool operator==(const RectAnchors&) const = default;
};

}  // namespace engine
