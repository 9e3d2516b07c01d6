/*
 * Feeds pointer, key and SDL window events to an input module and checks which down, held and up
 * flags the next frame reports. A test injects its events first and then calls Sample, so several
 * events can fall into one frame. Down and up are edges seen in a single frame, while held lasts
 * from the press to the release.
 */
#include <SDL.h>

#include "engine/input/Input.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class InputTest : public enginetest::WorldFixture {
protected:
    Input& input = world.AddModule<Input>();
    struct Frame {
        bool down, held, up;
    };
    // Steps before reading, so the flags cover what was injected since the previous call. A second
    // call with nothing injected shows that an edge does not repeat.
    Frame Sample() {
        world.Step(kFrame);
        return {input.PointerDown(), input.PointerHeld(), input.PointerUp()};
    }
};

TEST_F(InputTest, PressHoldReleaseAcrossFrames) {
    input.InjectPointer(true, {10, 20});
    Frame f = Sample();
    EXPECT_TRUE(f.down && f.held && !f.up);
    EXPECT_EQ(input.PointerPosition(), Vec2(10, 20));
    f = Sample();
    EXPECT_TRUE(!f.down && f.held && !f.up);
    input.InjectPointerMove({15, 25});
    input.InjectPointer(false, {16, 26});
    f = Sample();
    EXPECT_TRUE(!f.down && !f.held && f.up);
    EXPECT_EQ(input.PointerPosition(), Vec2(16, 26));
    f = Sample();
    EXPECT_TRUE(!f.down && !f.held && !f.up);
}

TEST_F(InputTest, PressAndReleaseInOneFrameReportsBoth) {
    input.InjectPointer(true, {1, 1});
    input.InjectPointer(false, {1, 1});
    Frame f = Sample();
    // A tap shorter than a frame is not lost: both edges show, while held is already false.
    EXPECT_TRUE(f.down && !f.held && f.up);
}

TEST_F(InputTest, SpaceIsATapAndLostFocusReleases) {
    input.InjectKey(Key::Space, true);
    Frame f = Sample();
    EXPECT_TRUE(f.down && f.held);
    EXPECT_TRUE(input.KeyDown(Key::Space));
    input.InjectKey(Key::Space, false);
    EXPECT_TRUE(Sample().up);

    input.InjectPointer(true, {5, 5});
    Sample();
    // No release is injected for this press, so losing focus alone has to end it.
    input.LoseFocus();
    f = Sample();
    EXPECT_TRUE(f.up && !f.held);
}

TEST_F(InputTest, WindowEventsUseABottomLeftOrigin) {
    input.SetScreenSize(540, 960);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 60;
    input.HandleEvent(e);
    EXPECT_TRUE(Sample().down);
    // SDL counts y downwards from the top, so 60 on a screen 960 high becomes 960 - 60 = 900.
    EXPECT_EQ(input.PointerPosition(), Vec2(100, 900));

    SDL_Event second{};  // a second finger is ignored while the first is down
    second.type = SDL_FINGERDOWN;
    second.tfinger.fingerId = 1;
    input.HandleEvent(second);
    second.tfinger.fingerId = 2;
    second.tfinger.x = 0.5f;
    input.HandleEvent(second);
    // The struct still carries fingerId 2, so this lifts the second finger only.
    second.type = SDL_FINGERUP;
    input.HandleEvent(second);
    Frame f = Sample();
    EXPECT_FALSE(f.up) << "the second finger's release is not the primary pointer's";
}

}  // namespace
