// The rating label: its look per rating, its place over the block, and its grow, wait and
// shrink, reached through the page switcher as the game reaches it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/UIController.h"
#include "game/screens/RateUiInfo.h"
#include "game/screens/UiRatePage.h"
#include "support/WorldFixture.h"

namespace {

using game::BuildRate;

class RateLabel : public enginetest::WorldFixture {
protected:
    static constexpr float kGrow = 0.2f;
    static constexpr float kStay = 0.5f;

    RateLabel() {
        world.AddModule<engine::Tweens>();
        // Half the reference size: canvas units are two screen pixels.
        world.Module<engine::Graphics>().SetScreenSize({540, 960});
        world.Module<engine::UiSystem>().SetScreenSize({540, 960});

        engine::SceneObject& cameraObject = Make("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 1, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();

        engine::SceneObject& canvasObject = Make("Canvas");
        canvasRect = &canvasObject.AddComponent<engine::RectTransform>();
        canvasObject.AddComponent<engine::Canvas>();
        engine::SceneObject& labelObject = Make("Rate", canvasRect);
        labelObject.AddComponent<engine::RectTransform>().SetSizeDelta({300, 100});
        label = &labelObject.AddComponent<engine::Text>();

        page = &Make("RatePage").AddComponent<game::UiRatePage>();
        page->SetRateText(label);
        page->SetCanvas(canvasRect);
        page->SetLooks(kLooks[0], kLooks[1], kLooks[2]);
        page->SetTiming(kStay, kGrow, engine::Ease::Linear);

        controller = &Make("UI").AddComponent<dravent::UIController>();
        controller->uiRatePage = page;
        block = &Make("Block").GetTransform();
        Frames(1);  // the switcher's start runs the page's Init
    }

    void Rate(BuildRate rate, const engine::Vec3& at) {
        block->SetPosition(at);
        controller->ShowRate(game::RateUiInfo(rate, block));
    }
    float Scale() const { return label->GetTransform().LocalScale().x; }
    engine::Vec2 LabelCentre() const {
        return engine::RectTransform::Of(&label->GetTransform())->WorldRect().Center();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    static inline const game::RateTextInfo kLooks[3] = {
        {{1, 0, 0, 1}, "Oops"}, {{0, 1, 0, 1}, "Nice"}, {{1, 1, 0, 1}, "Wow"}};

    engine::Camera* camera = nullptr;
    engine::RectTransform* canvasRect = nullptr;
    engine::Text* label = nullptr;
    game::UiRatePage* page = nullptr;
    dravent::UIController* controller = nullptr;
    engine::Transform* block = nullptr;
};

TEST_F(RateLabel, RestsHiddenAfterInitUntilTheFirstRating) {
    Seconds(1);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(label->GetText(), "");
}

TEST_F(RateLabel, EachRatingShowsItsOwnTextAndColour) {
    const struct {
        BuildRate rate;
        const game::RateTextInfo& look;
    } cases[] = {{BuildRate::BAD, kLooks[0]},
                 {BuildRate::GOOD, kLooks[1]},
                 {BuildRate::PERFECT, kLooks[2]},
                 {BuildRate::BAD, kLooks[0]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look.Text);
        Rate(c.rate, {0, 0, 0});
        EXPECT_EQ(label->GetText(), c.look.Text);
        EXPECT_EQ(label->GetColor(), c.look.clr);
        Frames(1);
    }
}

TEST_F(RateLabel, SitsOverTheBlocksPointOnTheScreen) {
    const engine::Vec3 points[] = {{0, 0, 0}, {2, 1, 3}, {-1.5f, -2, 6}, {0.5f, 3, -4}};
    for (const engine::Vec3& point : points) {
        Rate(BuildRate::GOOD, point);
        Frames(1);  // layout
        const engine::Vec3 expected = camera->WorldToScreenPoint(point);
        EXPECT_NEAR(LabelCentre().x, expected.x, 0.5f) << point.x << ", " << point.y;
        EXPECT_NEAR(LabelCentre().y, expected.y, 0.5f) << point.x << ", " << point.y;
    }
}

// A block near an edge, or under a notch, keeps its label whole on the screen and clear of the
// notch, as near the block as it can be.
TEST_F(RateLabel, StaysWholeInsideTheSafeAreaNearAnEdge) {
    ASSERT_TRUE(world.Module<engine::UiSystem>().SetSafeAreaInsets(80, 40));
    const struct {
        engine::Vec3 point;
        float x, y;  // the label's centre in pixels; NAN where it sits over the block
    } cases[] = {
        {{9, 1, 0}, 540 - 75, NAN},          // off the right edge: 150 x 50 pixels, flush right
        {{-9, 1, 0}, 75, NAN},               // off the left edge
        {{0, 6.5f, 0}, NAN, 960 - 80 - 25},  // under the notch: just below it
        {{0, -4.8f, 0}, NAN, 40 + 25},       // in the bottom inset: just above it
    };
    for (const auto& c : cases) {
        Rate(BuildRate::GOOD, c.point);
        Frames(1);
        const engine::Vec3 over = camera->WorldToScreenPoint(c.point);
        const float x = std::isnan(c.x) ? over.x : c.x, y = std::isnan(c.y) ? over.y : c.y;
        EXPECT_NEAR(LabelCentre().x, x, 0.5f) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(LabelCentre().y, y, 0.5f) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(RateLabel, GrowsStaysOnRealTimeThenShrinks) {
    Rate(BuildRate::PERFECT, {0, 0, 0});
    Seconds(kGrow / 2);
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_LT(Scale(), 1.0f);
    Seconds(kGrow / 2 + 0.05f);
    EXPECT_EQ(Scale(), 1.0f);

    // The stay counts real time: frozen for longer than it lasts, the shrink is due at once.
    world.GetTime().SetTimeScale(0);
    Seconds(kStay + 0.1f);
    EXPECT_EQ(Scale(), 1.0f);
    world.GetTime().SetTimeScale(1);
    Seconds(kGrow + 0.05f);
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(RateLabel, NewRatingInterruptsTheOneOnScreen) {
    Rate(BuildRate::BAD, {-2, 0, 0});
    Seconds(kGrow + kStay / 2);  // staying at full size
    const engine::Vec3 second{2, 2, 2};
    Rate(BuildRate::PERFECT, second);
    Frames(1);
    EXPECT_EQ(label->GetText(), kLooks[2].Text);
    EXPECT_LT(Scale(), 1.0f) << "grows again from nothing";
    EXPECT_NEAR(LabelCentre().x, camera->WorldToScreenPoint(second).x, 0.5f);
    // The first rating's shrink would be over by now; the second still stays.
    Seconds(kGrow + kStay / 2 + 0.1f);
    EXPECT_EQ(Scale(), 1.0f);
    Seconds(kStay / 2 + kGrow + 0.1f);
    EXPECT_EQ(Scale(), 0.0f);
}

TEST(RateLabelSetup, WithoutALabelRatingsAreReportedAndSkipped) {
    engine::World world;
    world.Log().SetStderrLevel(engine::LogType::Exception);
    int errors = 0;
    world.Log().OnMessage().Add(
        [&errors](const engine::LogMessage& m) { errors += m.type == engine::LogType::Error; });
    auto& page = world.CreateObject("RatePage").AddComponent<game::UiRatePage>();
    page.Init();
    EXPECT_EQ(errors, 1);
    engine::Transform& block = world.CreateObject("Block").GetTransform();
    page.OnRate(game::RateUiInfo(BuildRate::GOOD, &block));
    world.Step(0.1f);
    EXPECT_EQ(errors, 1) << "reported once, at set-up";
}

}  // namespace
