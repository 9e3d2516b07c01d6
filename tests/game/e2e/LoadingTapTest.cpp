// Taps made while the loading screen is up, on a phone slow enough to show it: the game scene
// loads in the background over many slow frames, and the screen stays a moment after the load
// so that it does not flash. A tap then is the player asking to go on; it must not be lost,
// and it must not start a level on a first screen the player has not seen.
#include <gtest/gtest.h>

#include <string>

#include "ProgramFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "framework/scenes/LoadingCanvas.h"
#include "game/core/GameManager.h"

namespace e2e {
namespace {

// A slow phone's frames: the load takes long enough for the loading screen to come.
constexpr float kSlowFrame = 1.0f / 20.0f;

class LoadingTap : public ProgramFixture {
protected:
    void SetUp() override {
        Launch({"--ads", "off"});
        ASSERT_TRUE(run->Ready()) << run->Error();
    }
    void SlowFrame() {
        run->world->Step(kSlowFrame);
        run->ReadTrace();
    }
    // Slow frames until the event is traced (true), or five seconds of them (false).
    bool SlowFramesUntil(const std::string& event, const std::string& field,
                         const nlohmann::json& value) {
        const auto done = run->Until(event, field, value);
        for (int i = 0; i < static_cast<int>(5 / kSlowFrame); ++i) {
            SlowFrame();
            if (done()) return true;
        }
        return false;
    }
    static dravent::LoadingCanvas& Canvas() {
        auto* canvas = dynamic_cast<dravent::LoadingCanvas*>(dravent::LoadingCanvas::Instance());
        EXPECT_NE(canvas, nullptr);
        return *canvas;
    }
    // A tap low on the screen, on the first screen's tap area and clear of the tutorial's
    // panel, pressed and released within one frame.
    void Tap() {
        const engine::Vec2i screen = run->world->Module<engine::UiSystem>().ScreenSize();
        const engine::Vec2 at{screen.x * 0.5f, screen.y * 0.25f};
        engine::Input& input = run->world->Module<engine::Input>();
        input.InjectPointer(true, at);
        input.InjectPointer(false, at);
        SlowFrame();
    }
    bool Playing() { return Game().CurrentGameState() == game::Enums::GameStateType::Gameplay; }
};

TEST_F(LoadingTap, ATapOnTheScreenLeftUpOverTheFirstPageTakesTheScreenAwayAndNoMore) {
    ASSERT_TRUE(SlowFramesUntil("loading_canvas", "shown", true));
    ASSERT_TRUE(SlowFramesUntil("page_shown", "page", "TapToStart"));
    ASSERT_TRUE(Canvas().Shown()) << "the screen went with the load: nothing to show here";

    Tap();
    EXPECT_FALSE(Canvas().Shown()) << "the tap was lost on the loading screen";
    EXPECT_FALSE(Playing()) << "a level started on a first screen nobody saw";
    // The page is there to be seen now, and the next tap starts.
    Tap();
    EXPECT_TRUE(Playing());
}

TEST_F(LoadingTap, ATapWhileLoadingShowsTheFirstPageAsSoonAsItIsThere) {
    ASSERT_TRUE(SlowFramesUntil("loading_canvas", "shown", true));
    Tap();
    ASSERT_TRUE(Canvas().Shown()) << "the load is not over: nothing to show in its place";
    ASSERT_TRUE(SlowFramesUntil("page_shown", "page", "TapToStart"));
    EXPECT_FALSE(Canvas().Shown()) << "the page is there and the tap asked for it";
    EXPECT_FALSE(Playing());
    // Its first frame on screen already hears a quick tap.
    Tap();
    EXPECT_TRUE(Playing());
}

}  // namespace
}  // namespace e2e
