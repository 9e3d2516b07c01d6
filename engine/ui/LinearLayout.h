#pragma once
// Rows and columns: children placed one after another along an axis with spacing, inside a
// padded container, each child keeping its own size unless told otherwise.
#include <span>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/RectAnchors.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

struct LinearLayoutSettings {
    RectAxis axis = RectAxis::Horizontal;  // rows run left to right, columns top to bottom
    float spacing = 0;
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;
    // Expanding shares the room left along the main axis out between the children's slots,
    // and gives each child the whole cross axis as its slot.
    bool forceExpandWidth = false;
    bool forceExpandHeight = false;
    // A controlled child is sized to its slot instead of keeping its own size.
    bool controlChildWidth = false;
    bool controlChildHeight = false;
};

// The children's rects, in the container's frame, in sibling order. `out` is resized.
void LayoutLinear(const Rect& container, std::span<const Vec2> childSizes,
                  const LinearLayoutSettings& settings, std::vector<Rect>& out);
// The container size that holds the children without overflow (padding included).
Vec2 LinearPreferredSize(std::span<const Vec2> childSizes, const LinearLayoutSettings& settings);

}  // namespace engine
