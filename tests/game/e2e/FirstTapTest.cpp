// The first tap a player makes once the first screen is drawn: a quick one (pressed and
// released within a frame) in the very first frame of the page is heard. (What a tap on the
// loading screen does is LoadingCanvasTest's: the shipped game loads too quickly for it to show
// at fixed frames.)
#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"

namespace e2e {
namespace {

using game::Enums::GameStateType;

class FirstTap : public ProgramFixture {
protected:
    // A tap low on the screen, on the first screen's tap area and clear of the tutorial's
    // panel, pressed and released within one frame.
    void QuickTap() {
        const engine::Vec2i screen = run->world->Module<engine::UiSystem>().ScreenSize();
        const engine::Vec2 at{screen.x * 0.5f, screen.y * 0.25f};
        engine::Input& input = run->world->Module<engine::Input>();
        input.InjectPointer(true, at);
        input.InjectPointer(false, at);
        run->Frame();
    }
};

TEST_F(FirstTap, AQuickTapInTheFirstPagesFirstFrameStartsTheLevel) {
    Launch({"--ads", "off"});
    ReachTapToStart();  // the frame the page is shown and first drawn
    QuickTap();
    EXPECT_EQ(Game().CurrentGameState(), GameStateType::Gameplay)
        << "the tap in the page's first frame was lost";
}

}  // namespace
}  // namespace e2e
