/*
 * Computes where a row or column of boxes goes, as plain arithmetic on sizes. One routine serves
 * both directions by indexing vectors with the main axis and the cross axis.
 */
#include "engine/ui/LinearLayout.h"

#include <algorithm>

namespace engine {

// Main sizes and gaps add up while the largest cross size counts: a row of 30 x 10 and 50 x 20
// with spacing 5 and padding 4 all round needs 93 x 28.
Vec2 LinearPreferredSize(std::span<const Vec2> childSizes, const LinearLayoutSettings& settings) {
    const int main = static_cast<int>(settings.axis);
    const int cross = 1 - main;
    Vec2 size{0, 0};
    for (const Vec2& child : childSizes) {
        size[main] += child[main];
        size[cross] = std::max(size[cross], child[cross]);
    }
    // With no children, the unsigned size() - 1 would wrap to a huge count.
    if (!childSizes.empty()) {
        size[main] += settings.spacing * static_cast<float>(childSizes.size() - 1);
    }
    const Padding& p = settings.padding;
    return size + Vec2{p.left + p.right, p.top + p.bottom};
}

void LayoutLinear(const Rect& container, std::span<const Vec2> childSizes,
                  const LinearLayoutSettings& settings, std::vector<Rect>& out) {
    out.resize(childSizes.size());
    if (childSizes.empty()) return;
    const int main = static_cast<int>(settings.axis);
    const int cross = 1 - main;
    const Padding& p = settings.padding;
    // Work in "forward" coordinates: x from the left, y from the top, as the children run.
    const Vec2 inner{container.width - p.left - p.right, container.height - p.top - p.bottom};
    // How far along each axis the alignment pushes the content: 0 at the left / top.
    const Vec2 align{AlignmentX(settings.childAlignment), 1 - AlignmentY(settings.childAlignment)};
    const bool expand[2] = {settings.forceExpandWidth, settings.forceExpandHeight};
    const bool control[2] = {settings.controlChildWidth, settings.controlChildHeight};
    const float count = static_cast<float>(childSizes.size());

    const Vec2 preferred =
        LinearPreferredSize(childSizes, settings) - Vec2{p.left + p.right, p.top + p.bottom};
    // With 300 inside and two 50s spaced by 10, room is 190: expanding gives each slot 95 more,
    // otherwise an align of 0.5 starts the cursor at 95. Negative room is not shared, and the
    // content overflows according to the alignment.
    const float room = inner[main] - preferred[main];
    const float share = expand[main] && room > 0 ? room / count : 0;
    float cursor = (room - share * count) * align[main];

    for (size_t i = 0; i < childSizes.size(); ++i) {
        const Vec2 own = childSizes[i];
        Vec2 slotStart{0, 0}, slotSize{0, 0}, size{0, 0};
        slotStart[main] = cursor;
        slotSize[main] = own[main] + share;
        slotStart[cross] = 0;
        slotSize[cross] = expand[cross] ? inner[cross] : own[cross];
        for (int a : {main, cross}) size[a] = control[a] ? slotSize[a] : own[a];
        // Widened after the size is chosen, so the child can be aligned across the whole container
        // without a controlled one being stretched to it.
        if (!expand[cross]) slotSize[cross] = inner[cross];
        cursor += slotSize[main] + settings.spacing;

        const Vec2 offset = slotStart + (slotSize - size) * align;  // forward coordinates
        // Flips to y up, where a rect starts at its bottom: with the top at 100, padding 10,
        // offset 20 and height 30, y is 40.
        out[i] = {container.x + p.left + offset.x, container.YMax() - p.top - offset.y - size.y,
                  size.x, size.y};
    }
}

}  // namespace engine
