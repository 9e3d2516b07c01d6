/*
 * Checks how a row or a column of child sizes is turned into rects inside a padded box. Each test
 * fills a LinearLayoutSettings, calls LayoutLinear and compares the output with sums worked out
 * from the shared children, box and padding below. Those constants feed the literal numbers in the
 * tests, so changing one means reworking them.
 */
#include <gtest/gtest.h>

#include "engine/ui/LinearLayout.h"

namespace engine {
namespace {

const Vec2 kChildren[] = {{40, 20}, {60, 30}, {20, 10}};
const Rect kBox{100, 200, 300, 100};
// Four different values, so mixing up two sides shows. Together they take 12 off the width and 24
// off the height.
const Padding kPadding{5, 7, 11, 13};  // left, right, top, bottom

TEST(LinearLayout, RowPlacesChildrenWithSpacingAndPadding) {
    LinearLayoutSettings s;
    s.axis = RectAxis::Horizontal;
    s.spacing = 10;
    s.padding = kPadding;
    struct Case {
        Alignment alignment;
        float firstLeft;  // where the first child starts
        float top[3];     // each child's top edge
    };
    // Content is 140 wide (40 + 60 + 20 + 2 * 10) in a 288 wide, 76 high padded area.
    const float left = kBox.x + 5, top = kBox.YMax() - 11, bottom = kBox.y + 13;
    // Centred, the spare width is (288 - 140) / 2 = 74, and the 20 high child drops (76 - 20) / 2
    // = 28 below the top. At the lower right the full 148 goes to the left, and each child's top
    // is its own height above the bottom.
    const Case cases[] = {
        {Alignment::UpperLeft, left, {top, top, top}},
        {Alignment::MiddleCenter, left + 74, {top - 28, top - 23, top - 33}},
        {Alignment::LowerRight, left + 148, {bottom + 20, bottom + 30, bottom + 10}},
    };
    std::vector<Rect> out;
    for (const Case& c : cases) {
        s.childAlignment = c.alignment;
        LayoutLinear(kBox, kChildren, s, out);
        // The vector is reused between cases, so a count of 3 also shows that old rects are
        // replaced, not appended to.
        ASSERT_EQ(out.size(), 3u);
        float x = c.firstLeft;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[i].x, x, 1e-4f) << static_cast<int>(c.alignment) << " child " << i;
            EXPECT_NEAR(out[i].YMax(), c.top[i], 1e-4f) << static_cast<int>(c.alignment);
            EXPECT_EQ(out[i].Size(), kChildren[i]);  // sizes are their own
            x += kChildren[i].x + 10;
        }
    }
}

TEST(LinearLayout, ColumnRunsTopDown) {
    LinearLayoutSettings s;
    s.axis = RectAxis::Vertical;
    s.spacing = 4;
    s.padding = kPadding;
    s.childAlignment = Alignment::UpperCenter;
    std::vector<Rect> out;
    LayoutLinear(kBox, kChildren, s, out);
    // The first child goes at the top and later ones step down by height plus spacing: tops at
    // 289, 265 and 231.
    float top = kBox.YMax() - kPadding.top;
    const float middle = kBox.x + kPadding.left + (kBox.width - 12) / 2;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(out[i].YMax(), top, 1e-4f) << i;
        EXPECT_NEAR(out[i].Center().x, middle, 1e-4f) << i;
        top -= kChildren[i].y + 4;
    }
    const Vec2 preferred = LinearPreferredSize(kChildren, s);
    // Widest child plus side padding, 72, by the summed heights plus two gaps and padding, 92.
    EXPECT_EQ(preferred, Vec2(60 + 12, 20 + 30 + 10 + 2 * 4 + 24));
}

TEST(LinearLayout, ExpandingSharesTheRoomLeft) {
    LinearLayoutSettings s;
    s.padding = kPadding;
    s.spacing = 10;
    s.forceExpandWidth = s.forceExpandHeight = true;
    std::vector<Rect> out;
    LayoutLinear(kBox, kChildren, s, out);
    // The 148 spare units are shared by the three slots; children keep their size and sit at
    // the start of their slot.
    const float share = (288 - 140) / 3.0f;
    EXPECT_NEAR(out[1].x - out[0].x, 40 + share + 10, 1e-4f);
    EXPECT_EQ(out[0].Size(), kChildren[0]);

    // Now the children take on their slot's size: the first becomes 40 + 49.33 wide and each is 76
    // high, so the last one ends at the right padding.
    s.controlChildWidth = s.controlChildHeight = true;
    LayoutLinear(kBox, kChildren, s, out);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(out[i].width, kChildren[i].x + share, 1e-4f);
        EXPECT_NEAR(out[i].height, kBox.height - 24, 1e-4f);
    }
    EXPECT_NEAR(out[2].XMax(), kBox.XMax() - kPadding.right, 1e-4f);
}

TEST(LinearLayout, NoChildrenNoRects) {
    // Starts with four stale rects to show that an empty child list clears the output.
    std::vector<Rect> out(4);
    LayoutLinear(kBox, {}, LinearLayoutSettings{}, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(LinearPreferredSize({}, LinearLayoutSettings{}), Vec2(0, 0));
}

}  // namespace
}  // namespace engine
