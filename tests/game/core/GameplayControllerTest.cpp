// The gameplay controller: taps, the rise of crane and camera, world resets, level changes and
// the win flight.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "framework/input/InputController.h"
#include "framework/input/MouseData.h"

namespace {

using coretest::CoreFixture;
using coretest::FieldOf;
using game::Enums::GameStateType;

class Controller : public CoreFixture {
protected:
    void Begin(bool testMode = false) {
        BuildRig();
        game->SetIsTest(testMode);
        UseLevels({&MakeLevelTemplate("Level", {3})});
        Start();
        Play();
        // A failing ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and its own checks run too.
        ASSERT_TRUE(RunUntil([this] { return crane->IsCanThrowBlock(); }, 60));
    }
    // Relies on the thrown block still being the crane's current one, which holds until it is
    // replaced.
    bool Thrown() const { return BlockOnHead() && BlockOnHead()->IsThrowedBlock(); }
};

TEST_F(Controller, ReleasesThrowOnlyInPlayAndNotOverTheTestButtons) {
    // The height 0.95 appears with and without test mode: near the top of the screen a release is
    // held back only in test mode, where the buttons are.
    struct Case {
        bool testMode;
        GameStateType state;
        float height;  // share of the screen
        bool thrown;
    } cases[] = {
        {false, GameStateType::Gameplay, 0.95f, true}, {true, GameStateType::Gameplay, 0.5f, true},
        {true, GameStateType::Gameplay, 0.95f, false}, {false, GameStateType::Win, 0.5f, false},
        {false, GameStateType::Lose, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToString(c.state)) + (c.testMode ? " test" : "") +
                     " at " + std::to_string(c.height));
        // Each case gets a fresh rig, since a throw in the case before has used up the hanging
        // block.
        Begin(c.testMode);
        // The state changes only after the crane is ready to throw, so the state alone can be what
        // stops the throw.
        if (c.state != GameStateType::Gameplay) game->SetCurrentGameState(c.state);
        controller->ReleasedAt(c.height);
        EXPECT_EQ(Thrown(), c.thrown);
    }
}

TEST_F(Controller, TheInputServicesReleaseThrowsAndOutlivesTheController) {
    // Made before Begin so that the service exists when the controller's hooks run, and as an
    // object of its own so that it survives the destruction of the game object.
    engine::SceneObject& input = Make("InputController");
    input.AddComponent<dravent::InputController>();
    Begin();
    dravent::IInputController& service = *dravent::InputController::Instance();
    service.OnMouseReleasedEvent().Raise(dravent::MouseData());
    EXPECT_TRUE(Thrown());
    // The scene goes; the kept input service must not call into the dead controller.
    world.DestroyImmediate(&game->Owner());
    // Keeps a later BuildRig from destroying the same object through a stale pointer.
    game = nullptr;
    service.OnMouseReleasedEvent().Raise(dravent::MouseData());
    // There is no value to compare: getting here without a crash is the result.
    SUCCEED();
}

TEST_F(Controller, CraneAndCameraRiseToTheFollowPointWithTheirOffsets) {
    Begin();
    engine::Transform& floor = world.CreateObject("Floor3").GetTransform();
    floor.SetPosition({0, 3, 0});
    // A stand-alone object serves as the last floor, so the test chooses the height of 3 without
    // building a structure.
    CurrentLevel()->SetLastFloor(&floor);
    controller->NextStruct();
    // 0.5 s are 30 frames; the other 5 let the movements finish.
    Frames(35);  // the camera's 0.5 s
    EXPECT_NEAR(follow->Position().y, 6, 1e-4f) << "3 + room 1 + crane 2";
    EXPECT_NEAR(firstPivot->Position().y, 4.5f, 1e-4f) << "3 + room 1 + camera 0.5";
    EXPECT_NEAR(firstPivot->Position().x, 0, 1e-4f);
}

// At a win the empty hook rises clear of the house before it is gathered onto the turntable;
// without a lift set nothing moves.
TEST_F(Controller, TheHookRisesByTheWinLift) {
    Begin();
    for (const float lift : {0.0f, 3.5f}) {
        controller->ResetWorld();
        FieldOf<float>(*controller, "_craneWinLift") = lift;
        // Read after the reset, so a lift from the pass before can't count towards this one.
        const float before = follow->Position().y;
        controller->LiftCraneForWin();
        // 0.3 s are 18 frames, so 25 leave 7 to spare.
        Frames(25);  // 0.3 s and a few frames
        EXPECT_NEAR(follow->Position().y,
                    lift == 0 ? before : controller->FollowPoint().y + 2 + lift, 1e-4f)
            << lift;
    }
}

TEST_F(Controller, NextLevelAdvancesTheStoredNumberAndReloadKeepsIt) {
    Begin();
    // Only one template is listed, so numbers 4 and 5 also check that a level is still generated
    // when the number lies past the end of the list.
    Data().SetLevel(4);
    engine::Ref<game::Level> before = CurrentLevel();
    controller->ReloadLevel();
    EXPECT_EQ(Data().Level(), 4);
    // The number stays, yet the level object is replaced: the Ref turns false because the old
    // level was destroyed during the call.
    EXPECT_FALSE(before);
    before = CurrentLevel();
    controller->NextLevel();
    EXPECT_EQ(Data().Level(), 5);
    EXPECT_FALSE(before);
    EXPECT_NE(CurrentLevel(), nullptr);
}

TEST_F(Controller, LevelNumbersSaturateAndANegativeOneReadsAsZeroOnce) {
    Begin();
    struct Case {
        int32_t stored;
        int32_t read, afterNext;
        size_t warnings;
    };
    // The highest number stays where it is instead of overflowing. A stored -3 reads as 0, so the
    // next level is 1.
    const Case cases[] = {
        {INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, 0},
        {INT32_MAX, INT32_MAX, INT32_MAX, 0},
        {-3, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Drops messages of the setup and of earlier cases, so the count below covers this case
        // only.
        problems.clear();
        Data().SetLevel(c.stored);
        EXPECT_EQ(Data().Level(), c.read);
        // The second read must give the same value without a second warning; for -3 the count
        // below would otherwise be 2.
        EXPECT_EQ(Data().Level(), c.read);
        controller->NextLevel();
        Frames(2);
        EXPECT_EQ(Data().Level(), c.afterNext);
        // ASSERT, because the check below reads problems[0] and must not run on an empty list.
        ASSERT_EQ(problems.size(), c.warnings) << ::testing::PrintToString(problems);
        if (c.warnings) {
            EXPECT_EQ(problems[0],
                      "prefs: 'Level_d_int' holds -3, which cannot be negative; it reads as 0");
        }
    }
}

TEST_F(Controller, WinFlightEndsAtItsOffsetsAndResetRestoresEverything) {
    BuildRig();
    game::Level& source = MakeLevelTemplate("Level", {3});
    // Differs from the 0.8 expected after the reset, so both the change and its undoing can be
    // seen.
    FieldOf<float>(source, "_cameraGroupFarmingSize") = 0.3f;
    UseLevels({&source});
    Start();
    Play();
    const engine::Vec3 startPivot{0, 5, -10};  // where the rig put it
    // Moves the pivot off its start, so that the flight and the reset both have a way to go.
    firstPivot->SetPosition({2, 7, -10});
    int calls = 0;
    controller->CameraWinMovement([&calls] { ++calls; });
    // Checked before any frame has run: the framing size changes at once, while the offsets take
    // the length of the flight.
    EXPECT_FLOAT_EQ(camera->GroupFramingSize(), 0.3f);
    Frames(45);  // 0.7 s and a few frames  // 0.7 s and a frame
    EXPECT_EQ(calls, 1);
    const engine::Vec3 offset = camera->FollowOffset();
    // The rig's (1, 2, -10) ends at (1, 5, -15), so x stays while the camera rises by 3 and moves
    // back by 5.
    EXPECT_NEAR(offset.x, 1, 1e-4f);
    EXPECT_NEAR(offset.y, 5, 1e-4f);
    EXPECT_NEAR(offset.z, -15, 1e-4f);
    EXPECT_NEAR(camera->TrackedObjectOffset().y, 0, 1e-4f);
    EXPECT_NEAR(camera->TrackedObjectOffset().z, 0.5f, 1e-4f);
    EXPECT_NEAR(firstPivot->Position().x, 0, 1e-4f);
    // The second pivot ends at the start height of 5 in the world, although its parent was moved
    // up to 7.
    EXPECT_NEAR(secondPivot->Position().y, startPivot.y, 1e-4f);

    controller->ResetWorld();
    EXPECT_FLOAT_EQ(camera->GroupFramingSize(), 0.8f);
    // Compared exactly and without a frame in between: the reset puts the old offsets back at once
    // and doesn't glide to them.
    EXPECT_EQ(camera->FollowOffset(), engine::Vec3(1, 2, -10));
    EXPECT_EQ(camera->TrackedObjectOffset(), engine::Vec3(0, 1, 0.5f));
    EXPECT_LT(engine::Distance(firstPivot->Position(), startPivot), 1e-4f);
    EXPECT_LT(engine::Distance(secondPivot->LocalPosition(), engine::Vec3(0)), 1e-4f);
    EXPECT_LT(engine::Distance(follow->Position(), engine::Vec3(0, 2, 0)), 1e-4f);
}

TEST_F(Controller, ResetDuringTheFlightAndARiseStopsTheirTweensAndCallback) {
    Begin();
    int calls = 0;
    controller->CameraWinMovement([&calls] { ++calls; });
    engine::Transform& floor = world.CreateObject("Floor3").GetTransform();
    floor.SetPosition({0, 3, 0});
    CurrentLevel()->SetLastFloor(&floor);
    controller->NextStruct();
    // 10 frames are about 0.17 s, so both the 0.7 s flight and the 0.5 s rise are still under way
    // at the reset.
    Frames(10);
    controller->ResetWorld();
    // One second outlasts both movements, so a tween that survived the reset would have moved
    // something or made the callback by now.
    Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(camera->FollowOffset(), engine::Vec3(1, 2, -10));
    EXPECT_LT(engine::Distance(follow->Position(), engine::Vec3(0, 2, 0)), 1e-4f)
        << "the rise was stopped too";
    EXPECT_LT(engine::Distance(firstPivot->Position(), engine::Vec3(0, 5, -10)), 1e-4f);
}

}  // namespace
