/*
 * Checks RectTransform inside a live canvas, where anchors, canvas scale and the transform's
 * position have to agree. Tests build objects through the fixture, run a frame, then change the
 * screen, the parent, the position or raw fields and read the rect back. Several reads come
 * straight after a change with no frame between, so the results must be current on demand.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine {
namespace {

class RectTransformTest : public enginetest::UiFixture {};

TEST_F(RectTransformTest, CanvasMakesWorldUnitsScreenPixels) {
    Canvas& canvas = MakeCanvas("Canvas");
    // Half the reference resolution: canvas units are half pixels.
    ASSERT_TRUE(canvas.Scaler().SetReferenceResolution(kScreen * 2.0f));
    SceneObject& corner = Make("Corner", &canvas.GetTransform());
    auto& rect = corner.AddComponent<RectTransform>();
    rect.SetAnchors({{1, 1}, {1, 1}, {1, 1}, {-20, -40}, {200, 100}});
    Frames(1);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    const Rect onScreen = rect.WorldRect();
    EXPECT_NEAR(onScreen.XMax(), 1080 - 10, 1e-3f);
    EXPECT_NEAR(onScreen.YMax(), 1920 - 20, 1e-3f);
    EXPECT_NEAR(onScreen.width, 100, 1e-3f);
    EXPECT_NEAR(onScreen.height, 50, 1e-3f);

    // A new screen size keeps the corner in its corner.
    Ui().SetScreenSize({720, 1280});
    Frames(1);
    // The scale is now 720 / 2160, a third, so the 20 unit margin is about 6.67 pixels.
    EXPECT_NEAR(rect.WorldRect().XMax(), 720 - 20 * canvas.ScaleFactor(), 1e-3f);
    EXPECT_NEAR(rect.WorldRect().YMax(), 1280 - 40 * canvas.ScaleFactor(), 1e-3f);
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPlaceWhenTheParentResizes) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = MakeRect("Panel", canvas.GetTransform(), {100, 100}, {400, 300});
    SceneObject& fill = Make("Fill", &panel);
    auto& stretched = fill.AddComponent<RectTransform>();
    stretched.SetAnchors({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    SceneObject& badge = Make("Badge", &panel);
    auto& topRight = badge.AddComponent<RectTransform>();
    topRight.SetAnchors({{1, 1}, {1, 1}, {0.5f, 0.5f}, {-15, -15}, {30, 30}});
    Frames(1);

    panel.SetSizeDelta({600, 500});
    // No frame has run since the resize. The stretched child follows at 600 - 20 by 500 - 20.
    EXPECT_EQ(stretched.GetRect().Size(), Vec2(580, 480));
    EXPECT_EQ(topRight.AnchoredPosition(), Vec2(-15, -15));
    const Rect badgeOnScreen = topRight.WorldRect();
    // The badge's centre is 15 inside the corner and half its size is 15, so its edges meet the
    // panel's top-right corner at (700, 600).
    EXPECT_NEAR(badgeOnScreen.XMax(), 100 + 600, 1e-3f);
    EXPECT_NEAR(badgeOnScreen.YMax(), 100 + 500, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = MakeRect("Box", canvas.GetTransform(), {10, 20}, {50, 50});
    Frames(1);
    rect.SetPosition(rect.Position() + Vec3{30, -5, 0});  // as a drag or a tween would
    // The move is folded into the anchored position at once: (10, 20) plus (30, -5).
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(40, 15));
    EXPECT_NEAR(rect.WorldRect().x, 40, 1e-3f);

    rect.SetInsetAndSizeFromParentEdge(RectEdge::Top, 100, 80);
    Frames(1);
    // The inset is measured down from the top of the 1920 high screen.
    EXPECT_NEAR(rect.WorldRect().YMax(), 1920 - 100, 1e-3f);
    EXPECT_NEAR(rect.WorldRect().height, 80, 1e-3f);
    EXPECT_NEAR(rect.WorldRect().x, 40, 1e-3f);  // the other axis stays
}

// What a scene file or a copy does: fields written directly. The anchored position wins.
TEST_F(RectTransformTest, FieldsSetDirectlyPlaceTheRectOnTheNextSync) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = MakeRect("Box", canvas.GetTransform(), {0, 0}, {50, 50});
    Frames(1);
    FieldList fields;
    rect.Reflect(fields);
    // Writes go through pointers to the live fields, bypassing the setters. The two fields are
    // given conflicting places on purpose, so the result shows which one is followed. The casts
    // are unchecked and must match the field types.
    for (const auto& entry : fields.entries) {
        if (entry.name == "anchoredPosition") *static_cast<Vec2*>(entry.field.value) = {300, 400};
        if (entry.name == "localPosition") *static_cast<Vec3*>(entry.field.value) = {-1, -1, 0};
    }
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(300, 400));
    EXPECT_NEAR(rect.WorldRect().x, 300, 1e-3f);
    EXPECT_NEAR(rect.WorldRect().y, 400, 1e-3f);
}

TEST_F(RectTransformTest, SafeAreaComesFromTheInsets) {
    EXPECT_EQ(Ui().SafeArea(), Rect(0, 0, 1080, 1920));
    ASSERT_TRUE(Ui().SetSafeAreaInsets(90, 40));
    // The first inset is the top and the second the bottom: the area starts at y 40 and loses 90 +
    // 40 = 130 of height.
    EXPECT_EQ(Ui().SafeArea(), Rect(0, 40, 1080, 1920 - 130));
    const Result<void> bad = Ui().SetSafeAreaInsets(-1, 0);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.ErrorMessage().find("-1"), std::string::npos);
    ASSERT_TRUE(Ui().SetSafeAreaInsets(5000, 5000));  // taller than the screen: empty, not negative
    EXPECT_EQ(Ui().SafeArea().height, 0);
}

}  // namespace
}  // namespace engine
