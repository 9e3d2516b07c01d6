/*
 * Checks three small UI widgets by giving them what they react to: clicks for the toggle button,
 * pointer movement for the draggable element, and screen insets for the safe area helper. The
 * fixture gathers logged errors, so a wrongly set up widget can be recognised by its message.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiImage.h"
#include "framework/ui/DraggableUIElement.h"
#include "framework/ui/SafeAreaHelper.h"
#include "framework/ui/SceneObjectToggleButton.h"

using namespace dravent;
using engine::Vec2;

namespace {

class WidgetsTest : public enginetest::UiFixture {
protected:
    WidgetsTest() {
        // Connected in the constructor, before a test creates objects, so errors logged while a
        // component is being added are caught too.
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            if (m.type == engine::LogType::Error) errors.push_back(m.text);
        });
    }
    std::vector<std::string> errors;
};

TEST_F(WidgetsTest, ToggleButtonFlipsItsTargetsOwnFlag) {
    engine::SceneObject& target = Make("Panel");
    engine::SceneObject& child = Make("Child", &target.GetTransform());
    engine::SceneObject& object = Make("Toggle");
    auto& button = object.AddComponent<engine::Button>();
    object.AddComponent<SceneObjectToggleButton>().SetTarget(&child);
    // With the parent off, the child is never active in the hierarchy. A toggle that read that
    // state would switch the child on at the first click; reading its own flag gives true, false,
    // true.
    target.SetActive(false);

    button.OnPointerClick({});
    EXPECT_FALSE(child.ActiveSelf());
    button.OnPointerClick({});
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(WidgetsTest, AWidgetWithoutAButtonIsReported) {
    Make("Lonely").AddComponent<SceneObjectToggleButton>();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SceneObjectToggleButton on 'Lonely'"), std::string::npos);
}

TEST_F(WidgetsTest, DraggedElementFollowsThePointerUnclamped) {
    engine::Canvas& canvas = MakeCanvas("Canvas");
    auto& image =
        MakeWith<engine::UiImage>("Handle", canvas.GetTransform(), {100, 100}, {100, 100});
    image.Owner().AddComponent<DraggableUIElement>();
    world.Module<engine::EventSystem>();
    Frames(1);
    const engine::Vec3 start = image.GetTransform().Position();

    Press({150, 150});
    MoveTo({190, 120});
    MoveTo({-200, 3000});  // off the screen
    Release({-200, 3000});
    const engine::Vec3 moved = image.GetTransform().Position() - start;
    // The movement is the release point minus the press point: -200 - 150 = -350 and 3000 - 150 =
    // 2850. The stop in between adds nothing.
    EXPECT_NEAR(moved.x, -350, 1e-3f);
    EXPECT_NEAR(moved.y, 2850, 1e-3f);
}

TEST_F(WidgetsTest, SafeAreaHelperFitsThePanelOnceAndRemovesItself) {
    Ui().SetScreenSize({1080, 2400});
    ASSERT_TRUE(Ui().SetSafeAreaInsets(100, 100));
    engine::SceneObject& root = Make("Root");
    auto& own = root.AddComponent<engine::RectTransform>();
    own.SetSizeDelta({600, 1200});
    auto& panel = MakeRect("Panel", own, {0, 300}, {600, 300});
    auto& helper = root.AddComponent<SafeAreaHelper>();
    helper.SetScreenRect(&panel);
    // The helper is gone after the frame, so its end is observed through a Ref; the plain
    // reference must not be used by then.
    engine::Ref<SafeAreaHelper> alive(&helper);
    Frames(1);

    EXPECT_FALSE(alive);
    // The root is 1200 high for a 2400 screen, so each inset of 100 becomes 50 in its units: 1200
    // - 50 - 50 = 1100, starting 50 above the bottom.
    EXPECT_NEAR(panel.GetRect().height, 1100, 1e-3f);
    const float bottomGap = panel.WorldCorners()[0].y - own.WorldCorners()[0].y;
    EXPECT_NEAR(bottomGap, 50, 1e-3f);
    EXPECT_NEAR(panel.GetRect().width, 600, 1e-3f);
}

}  // namespace
