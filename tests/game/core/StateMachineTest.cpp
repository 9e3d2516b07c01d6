// The game state machine: start-up, entry actions, the win delay, the loss effect, the
// command-line switches, and the render-mode table.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/app/Application.h"
#include "engine/render/Material.h"

namespace {

using coretest::CoreFixture;
using game::Enums::GameStateType;

// Drives the game from state to state and checks what each entry leaves behind: the level, the
// block on the head, the gathered house, the push on a loss. Begin only prepares the rig and one
// level, and each test calls Start, and Play where it needs a level, so options and saved data can
// be set before start-up. The render-mode test at the end needs no rig and works on bare
// materials.
class StateMachine : public CoreFixture {
protected:
    void Begin() {
        BuildRig();
        UseLevels({&MakeLevelTemplate("Level", {2, 1})});
    }
    // A child named Build under the level is the sign that the win gathering has run. With no
    // level the answer is false, not a crash.
    bool HasBuild() const {
        const game::Level* level = CurrentLevel();
        return level && level->GetTransform().Find("Build") != nullptr;
    }
};

TEST_F(StateMachine, StartShowsTapToStartWithTheCraneEmptiedAndNoLevel) {
    Begin();
    // Moved well away first, so the position checked below must come from start-up.
    head->SetLocalPosition({5, 5, 5});
    Start();
    EXPECT_EQ(State(), GameStateType::TapToStart);
    // The controller put the following point at its start height; the head hangs kHang below
    // the rope start.
    EXPECT_NEAR(head->Position().y, follow->Position().y + kRopeAboveFollow - kHang, 1e-4f);
    EXPECT_NEAR(head->Position().x, 0, 1e-4f);
    EXPECT_EQ(CurrentLevel(), nullptr);
    EXPECT_EQ(BlockOnHead(), nullptr);
}

TEST_F(StateMachine, RewritingTheStateDoesNothingButSetGameStateRunsTheEntryAgain) {
    Begin();
    Start();
    Play();
    // The reference turns empty once its level is destroyed, so it can tell a kept level from a
    // replaced one without touching a dead object.
    engine::Ref<game::Level> first = CurrentLevel();
    ASSERT_TRUE(first);
    ASSERT_NE(BlockOnHead(), nullptr);

    // The state is already Gameplay, so this write must not run the entry; the same level stays.
    game->SetCurrentGameState(GameStateType::Gameplay);
    EXPECT_EQ(CurrentLevel(), first.Get());

    game->SetGameState(GameStateType::Gameplay);
    EXPECT_FALSE(first) << "the old level is destroyed within the call";
    EXPECT_NE(CurrentLevel(), nullptr);
}

TEST_F(StateMachine, WinGathersTheHouseOnlyAfterAThirdOfASecondOfRealTime) {
    Begin();
    Start();
    Play();
    world.GetTime().SetTimeScale(0);  // the delay runs on real time
    game->SetCurrentGameState(GameStateType::Win);
    Frames(17);  // 0.283 s
    EXPECT_FALSE(HasBuild());
    // Two more frames make 19, or 0.317 s, so the gathering falls between 0.283 and 0.317 s even
    // with game time stopped.
    Frames(2);
    EXPECT_TRUE(HasBuild());
    EXPECT_EQ(State(), GameStateType::Win);
}

TEST_F(StateMachine, WinOfAReplacedLevelIsNotCelebratedOnTheNewOne) {
    Begin();
    Start();
    Play();
    game->SetCurrentGameState(GameStateType::Win);
    // Both changes come in the same frame, while the win's delay is still running for a level that
    // this call destroys.
    game->SetGameState(GameStateType::Gameplay);  // a test button replaces the level at once
    // Half a second, well past the win delay, so a celebration still pending would have shown up
    // by now.
    Frames(30);
    EXPECT_FALSE(HasBuild());
}

TEST_F(StateMachine, LoseThrowsTheLowerBlocksApartInBothModes) {
    Begin();
    for (bool testMode : {false, true}) {
        SCOPED_TRACE(testMode ? "test mode" : "player");
        game->SetIsTest(testMode);
        // Both modes share one rig. Only the first pass finds the game in Init, so start-up runs
        // once.
        if (State() == GameStateType::Init) Start();
        // SetGameState runs the entry whatever the current state, which gives the second pass a
        // new level after the first pass ended in Lose.
        game->SetGameState(GameStateType::Gameplay);
        Frames(1);
        game::BuildBlock* block = BlockOnHead();
        ASSERT_NE(block, nullptr);
        // The block lies on the x axis at height 0, below the floor at 4. Outward is therefore +x,
        // and the x velocity alone carries the whole push of 1 to 2.
        block->GetTransform().SetPosition({1, 0, 0});
        engine::Transform& floor = world.CreateObject("HighFloor").GetTransform();
        floor.SetPosition({0, 4, 0});
        CurrentLevel()->SetLastFloor(&floor);

        game->SetCurrentGameState(GameStateType::Lose);
        EXPECT_EQ(State(), GameStateType::Lose);
        const float speed = block->Body()->Velocity().x;
        EXPECT_GE(speed, 1);
        EXPECT_LE(speed, 2);
    }
}

TEST_F(StateMachine, CommandLineSetsTestModeAutoBuildAndTheStartingLevel) {
    game::GameOptions options;
    options.testMode = true;
    options.autoplay = true;
    options.level = 7;
    // Options go in before the rig is built and started, as they are applied on the way to the
    // first state.
    UseOptions(options);
    Begin();
    Start();
    EXPECT_TRUE(game->IsTest());
    EXPECT_TRUE(cheats->IsAutoBuild());
    EXPECT_EQ(Data().Level(), 7);
}

TEST_F(StateMachine, NegativeStartingLevelIsRefusedWithAWarning) {
    game::GameOptions options;
    options.level = -2;
    UseOptions(options);
    Begin();
    // A saved level of 3 is neither the refused -2 nor 0, so reading 3 afterwards shows that the
    // refusal left the saved number alone.
    Data().SetLevel(3);
    Start();
    EXPECT_EQ(Data().Level(), 3);
    bool warned = false;
    // Every reported problem is searched, so the warning may come before or after others.
    for (const std::string& text : problems) warned |= text.find("--level -2") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST(RenderMode, EachBlendModeSetsItsFactorsKeywordsAndQueue) {
    using B = game::Enums::BlendMode;
    // One row per blend mode with the values expected afterwards; a queue of -1 marks the mode
    // that goes back to the shader's own queue.
    struct Case {
        B mode;
        int src, dst, zWrite;
        bool test, blend, premultiply;
        int queue;
    } cases[] = {
        {B::Opaque, 1, 0, 1, false, false, false, -1},
        {B::Cutout, 1, 0, 1, true, false, false, 2450},
        {B::Fade, 5, 10, 0, false, true, false, 3000},
        {B::Transparent, 1, 10, 0, false, false, true, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.mode));
        engine::Material material;
        // Start from the opposite of every switch, so each one must be written.
        material.EnableKeyword("_ALPHATEST_ON");
        material.EnableKeyword("_ALPHABLEND_ON");
        material.EnableKeyword("_ALPHAPREMULTIPLY_ON");
        // No row expects 1234, so a queue left unwritten can't pass by chance.
        material.SetRenderQueue(1234);
        material.SetOverrideTag("RenderType", "Transparent");
        game::GameManager::ChangeRenderMode(material, c.mode);
        EXPECT_EQ(material.GetInt("_SrcBlend"), c.src);
        EXPECT_EQ(material.GetInt("_DstBlend"), c.dst);
        EXPECT_EQ(material.GetInt("_ZWrite"), c.zWrite);
        EXPECT_EQ(material.IsKeywordEnabled("_ALPHATEST_ON"), c.test);
        EXPECT_EQ(material.IsKeywordEnabled("_ALPHABLEND_ON"), c.blend);
        EXPECT_EQ(material.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply);
        if (c.queue < 0) {
            // The default is read from an untouched material instead of being written as a number,
            // so the check follows the shader if its default changes.
            const engine::Material fresh;
            EXPECT_EQ(material.RenderQueue(), fresh.RenderQueue()) << "the shader's default";
            EXPECT_EQ(material.GetTag("RenderType", "unset"), "");
        } else {
            EXPECT_EQ(material.RenderQueue(), c.queue);
        }
    }
}

}  // namespace
