/*
 * Checks the UIExtensions helpers for converting bounds and scrolling on real canvases and
 * ScrollRects. MakeScroll builds the view and content and stores them in the fixture, and Item
 * places rects in that content, so MakeScroll has to come first. The tests run a frame after
 * building the layout and before measuring; the scrolling tests then run more frames to advance
 * the tween. Scroll positions run from 0 at the start of the content to 1 at its end, as a share
 * of the content length that doesn't fit in the view.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"
#include "framework/ui/UIExtensions.h"

using namespace dravent;
using engine::Vec2;
using engine::Vec3;

namespace {

// A vertical strip of content in a 300 x 300 view; the content's bottom starts at the view's
// bottom, so the scroll position starts at 0.
class UIExtensionsTest : public enginetest::UiFixture {
protected:
    engine::ScrollRect& MakeScroll(float contentHeight) {
        engine::Canvas& canvas = MakeCanvas("Canvas");
        view = &MakeRect("View", canvas.GetTransform(), {100, 100}, {300, 300});
        content = &MakeRect("Content", *view, {0, 0}, {300, contentHeight});
        auto& scroll = view->Owner().AddComponent<engine::ScrollRect>();
        scroll.SetContent(content);
        // The content is as wide as the view, so there is nothing to scroll sideways. A horizontal
        // test has to switch this axis on again.
        scroll.SetHorizontal(false);
        return scroll;
    }
    // An item 100 high whose bottom is `bottom` above the content's bottom.
    engine::RectTransform& Item(float bottom) {
        // Dereferences `content`, which is null until MakeScroll has run.
        return MakeRect("Item", *content, {0, bottom}, {300, 100});
    }

    engine::RectTransform* view = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(UIExtensionsTest, BoundsOfARectInAnotherSpace) {
    engine::Canvas& canvas = MakeCanvas("Canvas");
    auto& parent = MakeRect("Parent", canvas.GetTransform(), {100, 200}, {400, 400});
    // The scale makes the two target spaces differ: in the parent's own space the child keeps its
    // height of 40, while in the canvas it measures 40 * 2 = 80.
    parent.SetLocalScale({2, 2, 1});
    auto& child = MakeRect("Child", parent, {10, 20}, {30, 40});
    Frames(1);
    const engine::Bounds inParent = UIExtensions::TransformBoundsTo(&child, &parent);
    EXPECT_NEAR(inParent.Min().x, 10, 1e-3f);  // the parent's pivot is its bottom left
    EXPECT_NEAR(inParent.Min().y, 20, 1e-3f);
    EXPECT_NEAR(inParent.Size().x, 30, 1e-3f);
    EXPECT_NEAR(inParent.Size().y, 40, 1e-3f);
    const engine::Bounds inCanvas = UIExtensions::TransformBoundsTo(&child, &canvas.GetTransform());
    EXPECT_NEAR(inCanvas.Size().y, 80, 1e-3f);

    // A null rect gives empty bounds at the origin instead of failing.
    const engine::Bounds none = UIExtensions::TransformBoundsTo(nullptr, &parent);
    EXPECT_EQ(none.center, Vec3(0));
    EXPECT_EQ(none.Size(), Vec3(0));
}

// The expected value is distance / (contentHeight - 300), with 300 the height of the view. For 900
// that is 150 / 600 = 0.25, and -300 / 600 = -0.5 keeps its sign. Content no longer than the view
// has nothing to scroll, so the result is 0 and not a division by zero or by a negative length.
struct NormalizeCase {
    const char* name;
    float contentHeight;
    float distance;
    float expected;
};

class NormalizeScroll : public UIExtensionsTest,
                        public ::testing::WithParamInterface<NormalizeCase> {};

TEST_P(NormalizeScroll, IsAShareOfTheScrollableLength) {
    engine::ScrollRect& scroll = MakeScroll(GetParam().contentHeight);
    Frames(1);
    // The 1 selects the vertical axis; 0 would be the horizontal one.
    EXPECT_NEAR(UIExtensions::NormalizeScrollDistance(scroll, 1, GetParam().distance),
                GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(UI, NormalizeScroll,
                         ::testing::Values(NormalizeCase{"LongerContent", 900, 150, 0.25f},
                                           NormalizeCase{"Backwards", 900, -300, -0.5f},
                                           NormalizeCase{"AsLongAsTheView", 300, 150, 0},
                                           NormalizeCase{"ShorterThanTheView", 200, 150, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIExtensionsTest, WithoutContentNothingScrolls) {
    engine::ScrollRect& scroll = MakeScroll(900);
    // Taken away after a valid setup: with the content still there, 100 would give 100 / 600, not
    // 0.
    scroll.SetContent(nullptr);
    Frames(1);
    EXPECT_EQ(UIExtensions::NormalizeScrollDistance(scroll, 1, 100), 0);
}

// The target is (item centre - 150) / 600, limited to 0..1, where 150 is half the view and 600 the
// scrollable length. An item at 780 has its centre at 830, and 680 / 600 is cut to 1; one at 20
// has its centre at 70, and -80 / 600 is cut to 0.
struct CentreCase {
    const char* name;
    float itemBottom;  // in a 900 high content
    float startPosition;
    float expected;
};

class ScrollToCenter : public UIExtensionsTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(ScrollToCenter, TweensTheItemToTheMiddleOrStopsAtAnEnd) {
    engine::ScrollRect& scroll = MakeScroll(900);
    engine::RectTransform& item = Item(GetParam().itemBottom);
    Frames(1);
    scroll.SetVerticalNormalizedPosition(GetParam().startPosition);
    UIExtensions::ScrollToCenter(scroll, &item, engine::RectAxis::Vertical, 0.5f);
    // 15 frames are 0.25 s, half of the tween. The 20 after them carry it past its 0.5 s end.
    Frames(15);
    const float halfway = scroll.VerticalNormalizedPosition();
    Frames(20);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), GetParam().expected, 1e-4f);
    // Animated, not a jump: halfway through it is well inside the change.
    const float change = GetParam().expected - GetParam().startPosition;
    // The case that is already centred has no change to divide by. In the others the share done
    // works in both directions, since the signs cancel: from 0.6 to 0, a reading of 0.3 gives -0.3
    // / -0.6 = 0.5.
    if (change != 0) {
        const float done = (halfway - GetParam().startPosition) / change;
        EXPECT_GT(done, 0.2f);
        EXPECT_LT(done, 0.8f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    UI, ScrollToCenter,
    ::testing::Values(
        // The item's centre at 450 of 900 is centred when 300 of content lies below the view.
        CentreCase{"FromTheBottom", 400, 0, 0.5f}, CentreCase{"AlreadyCentred", 400, 0.5f, 0.5f},
        CentreCase{"NearTheTopStopsAtTheEnd", 780, 0.2f, 1},
        CentreCase{"NearTheBottomStopsAtTheEnd", 20, 0.6f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Along either axis: a 900 long content in the 300 view, an item 100 long whose start is 400 in,
// scrolled to the middle (0.5) from 0 over one second.
class ScrollToCenterAxis : public UIExtensionsTest,
                           public ::testing::WithParamInterface<engine::RectAxis> {};

TEST_P(ScrollToCenterAxis, EasesInAndOutToTheCentre) {
    const bool vertical = GetParam() == engine::RectAxis::Vertical;
    // Index of the axis as the ScrollRect's normalized position methods take it.
    const int a = vertical ? 1 : 0;
    engine::ScrollRect& scroll = MakeScroll(vertical ? 900 : 300);
    // MakeScroll only varies the height and turns horizontal scrolling off, so the sideways case
    // widens the content to 900 and swaps the two axes itself.
    if (!vertical) {
        content->SetSizeDelta({900, 300});
        scroll.SetHorizontal(true);
        scroll.SetVertical(false);
    }
    engine::RectTransform& item =
        vertical ? Item(400) : MakeRect("Item", *content, {400, 0}, {100, 300});
    Frames(1);
    scroll.SetNormalizedPosition(a, 0);
    UIExtensions::ScrollToCenter(scroll, &item, GetParam(), 1.0f);
    Frames(15);
    // A quarter of the way through the time, in-out sine has covered about 15 % of the way
    // (linear would be at 25 %).
    EXPECT_GT(scroll.NormalizedPosition(a), 0.5f * 0.10f);
    // In-out sine at a quarter is (1 - cos 45°) / 2 = 0.146, so the position is about 0.073,
    // between the limits 0.05 and 0.095. Linear motion would stand at 0.125 and fail here.
    EXPECT_LT(scroll.NormalizedPosition(a), 0.5f * 0.19f);
    Frames(50);
    EXPECT_NEAR(scroll.NormalizedPosition(a), 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(UI, ScrollToCenterAxis,
                         ::testing::Values(engine::RectAxis::Vertical, engine::RectAxis::Horizontal),
                         [](const auto& info) {
                             // The text becomes part of the test's name, so it must be unique
                             // within the suite and free of spaces and punctuation.
                             return info.param == engine::RectAxis::Vertical ? "Vertical"
                                                                             : "Horizontal";
                         });

TEST_F(UIExtensionsTest, ANewScrollReplacesTheRunningOne) {
    engine::ScrollRect& scroll = MakeScroll(900);
    engine::RectTransform& low = Item(20);
    engine::RectTransform& high = Item(780);
    Frames(1);
    scroll.SetVerticalNormalizedPosition(0.5f);
    // On its own this would end at 1 after 60 frames. It is replaced after 10 by a tween that
    // needs 15 to reach 0. The 60 frames that follow outlast both, so a first tween still running
    // would have pulled the position back up.
    UIExtensions::ScrollToCenter(scroll, &high, engine::RectAxis::Vertical, 1.0f);
    Frames(10);
    UIExtensions::ScrollToCenter(scroll, &low, engine::RectAxis::Vertical, 0.25f);
    Frames(60);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 1e-4f);
    // Neither tween may stay registered for the scroll once the last one has ended.
    EXPECT_FALSE(engine::Tweens::Of(world).IsTweening(scroll));
}

}  // namespace
