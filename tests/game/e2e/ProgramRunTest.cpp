// The program as a player meets it, from the start-up scene, each test on a fresh data folder:
// the stand-in plays through the on-screen buttons and the trace and the data folder tell.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelSizes.h"
#include "ProgramFixture.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "game/core/BuildBlock.h"
#include "game/core/CheatManager.h"
#include "game/core/CoreFixture.h"
#include "game/core/GameplayController.h"
#include "game/core/Level.h"
#include "game/interior/BackgroundController.h"
#include "game/interior/FurnitureData.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/TutorialPanel.h"

namespace e2e {
namespace {

using Target = game::PlayerStandIn::Target;
using game::Enums::GameStateType;

std::string Str(int n) {
    return std::to_string(n);
}

class StartUp : public ProgramFixture {};

TEST_F(StartUp, ReachesTheTapToStartPageAndWaitsForAPlayer) {
    Launch({"--frames", "900"});
    ReachTapToStart();
    const std::vector<nlohmann::json> scenes = run->Events("scene_loaded");
    EXPECT_EQ(Values(scenes, "scene"), (std::vector<std::string>{"InitScene", "Game"}));
    EXPECT_EQ(Values(run->Events("state_entered"), "state"),
              (std::vector<std::string>{"Init", "TapToStart"}));
    EXPECT_TRUE(run->Problems().empty()) << ::testing::PrintToString(run->Problems());
    // Without --autoplay nobody presses anything.
    RunSeconds(5);
    EXPECT_EQ(Game().CurrentGameState(), GameStateType::TapToStart);
    EXPECT_EQ(run->world->FindModule<game::PlayerStandIn>(), nullptr);
}

TEST_F(StartUp, TheLevelsAreBuiltAfterTheFirstPageTheOneToPlayFirst) {
    Launch({"--level", "3", "--frames", "100000"});
    ReachTapToStart();
    game::WorldManager& worlds = *Game().WorldManager();
    auto& assets = run->world->Module<engine::AssetDatabase>();
    std::vector<std::string> names;
    for (const auto& level : worlds.Levels()) names.push_back(level.Name());
    for (const game::FurnitureData& data : worlds.FurnitureDatas())
        for (const auto& set : data.FurnituresControllers) names.push_back(set.Name());
    ASSERT_GT(names.size(), 4u);
    for (const std::string& name : names) EXPECT_FALSE(assets.IsTemplateBuilt(name)) << name;
    auto built = [&] {
        std::vector<std::string> out;
        for (const std::string& name : names)
            if (assets.IsTemplateBuilt(name)) out.push_back(name);
        return out;
    };
    ASSERT_TRUE(run->RunUntil([&] { return !built().empty(); }, 600));
    EXPECT_EQ(built(), std::vector<std::string>{worlds.Levels()[3].Name()});
    ASSERT_TRUE(run->RunUntil([&] { return !assets.Prefetching(); }, 3600));
    EXPECT_EQ(built(), names);
    EXPECT_TRUE(run->Problems().empty()) << ::testing::PrintToString(run->Problems());
}

TEST_F(StartUp, TestModeShowsNeitherEndPageAndOffersTheTestButtons) {
    Launch({"--test-mode", "--autoplay", "--frames", "100000"});
    ReachTapToStart();
    ASSERT_TRUE(RunUntil("state_entered", "state", "Gameplay", 10));
    auto* page = run->world->FindComponent<game::GameplayPage>(true);
    ASSERT_NE(page, nullptr);
    for (engine::Button* button : {page->Restart(), page->Next()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->Owner().ActiveInHierarchy()) << button->Owner().Name();
    }
    ASSERT_TRUE(RunUntil("state_entered", "state", "Win", 120));
    RunSeconds(3);
    EXPECT_FALSE(run->Traced("page_shown", "page", "Win"));
    EXPECT_EQ(StandIn().Presses(Target::Continue), 0);
}

class Play : public ProgramFixture {
protected:
    // Seconds of play a level may take under automatic building: a few per block.
    static float LevelSeconds(game::Level& level) {
        return 10 + 4.0f * static_cast<float>(BlockCount(level));
    }
};

TEST_F(Play, AutoplayWinsEveryShippedLevelAndGoesOnToTheNext) {
    Launch({"--frames", "600"});
    ReachTapToStart();
    const size_t levels = Game().WorldManager()->Levels().size();
    ASSERT_GT(levels, 0u);
    for (int level = 0; level < static_cast<int>(levels); ++level) {
        SCOPED_TRACE("level " + Str(level));
        gametest::DataFolder fresh;
        run.reset();
        run = std::make_unique<InProcessProgram>(
            fresh.Path(), std::vector<std::string>{"--autoplay", "--level", Str(level), "--seed",
                                                   "7", "--frames", "100000"});
        ASSERT_TRUE(run->Ready()) << run->Error();
        ReachTapToStart();
        ASSERT_TRUE(RunUntil("level_generated", "level", level, 10));
        game::Level* playing = Game().WorldManager()->CurrentLevel();
        ASSERT_NE(playing, nullptr);
        const float seconds = LevelSeconds(*playing);
        ASSERT_TRUE(RunUntil("page_shown", "page", "Win", seconds))
            << (run->Traced("state_entered", "state", "Lose")
                    ? "lost under automatic building (a block tipped or lay on the ground)"
                    : "still in " + std::string(engine::EnumToString(Game().CurrentGameState())));
        EXPECT_FALSE(run->Traced("state_entered", "state", "Lose"));

        // The win page comes after the 0.3 s pause and the camera's flight, not before.
        const auto win = run->Events("state_entered").back();
        ASSERT_EQ(win["state"], "Win");
        const auto page = run->Events("page_shown").back();
        const float flight =
            coretest::FieldOf<float>(*Game().GameplayController(), "_durationWinAnimation");
        const double waited =
            (page["frame"].get<double>() - win["frame"].get<double>()) * InProcessProgram::kFrame;
        EXPECT_GE(waited, 0.3 + flight - 1e-3);
        EXPECT_LE(waited, 0.3 + flight + 0.1);

        // Continue, as a player would: the next level starts behind the interstitial that is
        // due by now, and the ad's close button lets the game run again.
        ASSERT_TRUE(RunUntil("level_generated", "level", level + 1, 10));
        size_t builds = 0;
        for (const nlohmann::json& built : run->Events("level_generated"))
            builds += built["level"] == level + 1;
        EXPECT_EQ(builds, 1u) << "a Continue builds the next level once";
        EXPECT_GE(StandIn().Presses(Target::Continue), 1);
        ASSERT_TRUE(run->Traced("ad_shown", "kind", "interstitial"));
        EXPECT_EQ(run->world->GetTime().TimeScale(), 0);
        ASSERT_TRUE(RunUntil("stand_in_press", "button", "AdClose", 10));
        RunSeconds(0.3f);  // the finger's hold, then the release that clicks
        EXPECT_EQ(run->world->GetTime().TimeScale(), 1);
    }
}

TEST_F(Play, BadlyTimedTapsLoseTheLevelAndThrowTheLowerBlocksApart) {
    // The ground floor is built for the taps to have something to throw apart; from the next
    // structure on only the random finger plays.
    Launch({"--autoplay", "--taps", "random", "--level", "1", "--seed", "3", "--frames", "100000"});
    ReachTapToStart();
    ASSERT_TRUE(RunUntil("state_entered", "state", "Gameplay", 10));
    const size_t finished = run->Events("structure_finished").size();
    ASSERT_TRUE(run->RunUntil([&] { return run->Events("structure_finished").size() > finished; },
                              60 * 60));
    Game().CheatManager()->SetIsAutoBuild(false);
    const int tapsBefore = StandIn().Taps();
    ASSERT_TRUE(RunUntil("state_entered", "state", "Lose", 180));
    EXPECT_GT(StandIn().Taps(), tapsBefore);
    EXPECT_TRUE(run->Traced("page_shown", "page", "Lose"));
    // The trace says which block ended the level, and why, just before the state changed.
    const auto lost = run->Events("block_lost");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_TRUE(lost[0]["why"] == "tilted" || lost[0]["why"] == "on_ground") << lost[0];
    EXPECT_EQ(lost[0]["frame"], run->Events("state_entered").back()["frame"]);

    // Blocks under the last floor, seen from the house's axis: they fly outwards.
    game::Level* level = Game().WorldManager()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->CenterizePoint(), nullptr);
    const float floor = level->CenterizePoint()->Position().y;
    std::vector<std::pair<engine::Ref<game::BuildBlock>, float>> lower;
    for (const engine::Ref<game::BuildBlock>& block : level->Blocks()) {
        if (!block) continue;
        const engine::Vec3 p = block->GetTransform().Position();
        if (p.y < floor) lower.emplace_back(block, std::hypot(p.x, p.z));
    }
    ASSERT_FALSE(lower.empty());
    // Watched for less than the stand-in takes to press reload, which replaces the level.
    RunSeconds(0.3f);
    int outwards = 0;
    for (const auto& [block, from] : lower) {
        ASSERT_TRUE(block) << "a thrown-apart block is gone";
        const engine::Vec3 p = block->GetTransform().Position();
        outwards += std::hypot(p.x, p.z) > from + 0.15f;
    }
    EXPECT_GE(outwards * 2, static_cast<int>(lower.size()));

    // The reload button, pressed as a player would, starts the same level again.
    ASSERT_TRUE(RunUntil("state_entered", "state", "Gameplay", 10));
    EXPECT_GE(StandIn().Presses(Target::Reload), 1);
    EXPECT_EQ(run->Events("level_generated").back()["level"], 1);
}

class Persistence : public ProgramFixture {};

TEST_F(Persistence, AnalyticsFollowALossARetryAWinAndTheNextLevel) {
    Launch({"--taps", "random", "--seed", "3", "--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    ASSERT_TRUE(RunUntil("state_entered", "state", "Lose", 180));
    ASSERT_TRUE(RunUntil("state_entered", "state", "Gameplay", 10));
    // The retry is built to the end: the building switch on, the random finger off.
    Game().CheatManager()->SetIsAutoBuild(true);
    game::PlayerStandIn::Settings settings = StandIn().GetSettings();
    settings.randomTaps = false;
    StandIn().SetSettings(settings);
    ASSERT_TRUE(RunUntil("page_shown", "page", "Win", 300));
    ASSERT_TRUE(RunUntil("level_generated", "level", 1, 10));
    EXPECT_EQ(Progressions(),
              (std::vector<std::string>{"start Level-0", "fail Level-0", "start Level-0",
                                        "complete Level-0", "start Level-1"}));
}

TEST_F(Persistence, TheTutorialShowsOnceAndNeverAgainAfterItIsClosed) {
    auto tutorialShown = [this] {
        auto* panel = run->world->FindComponent<game::TutorialPanel>(true);
        return panel && panel->Owner().ActiveInHierarchy();
    };
    Launch({"--autoplay", "--frames", "100000"});
    ASSERT_TRUE(run->RunUntil(tutorialShown, 600));
    ASSERT_TRUE(run->RunUntil([&] { return !tutorialShown(); }, 900));
    EXPECT_EQ(StandIn().Presses(Target::TutorialClose), 1);
    // The panel lies over the first screen and takes its own taps: closing it starts nothing.
    EXPECT_EQ(Game().CurrentGameState(), GameStateType::TapToStart);
    EXPECT_EQ(StandIn().Presses(Target::TapToStart), 0);

    // The next launch goes from the first screen into play without it.
    Launch({"--autoplay", "--frames", "100000"});
    bool everShown = false;
    ASSERT_TRUE(run->RunUntil(
        [&] {
            // From the game scene's first drawn frame, once its start hooks have run.
            if (run->Traced("state_entered", "state", "Init"))
                everShown = everShown || tutorialShown();
            return run->Traced("state_entered", "state", "Gameplay");
        },
        900));
    RunSeconds(2);
    EXPECT_FALSE(everShown || tutorialShown());
    EXPECT_EQ(StandIn().Presses(Target::TutorialClose), 0);
}

TEST_F(Persistence, TheBackgroundChangesOnItsCountedWinAndKeepsAcrossARestart) {
    Launch({"--autoplay", "--ads", "off", "--seed", "5", "--frames", "1000000"});
    ReachTapToStart();
    const int every = Game().BackgroundController()->ChangeBackgroundEvery();
    ASSERT_GE(every, 2);
    const auto loaded = run->Events("background_changed");
    ASSERT_EQ(loaded.size(), 1u);  // the stored one, shown at start
    const int first = loaded.front()["index"];
    // From a fresh store: the background stays through the first wins and changes on the
    // counted one.
    for (int win = 1; win <= every; ++win) {
        SCOPED_TRACE("win " + Str(win));
        ASSERT_TRUE(RunUntil("page_shown", "page", "Win", 600));
        ASSERT_TRUE(RunUntil("level_generated", "level", win, 10));
        RunSeconds(0.1f);
        EXPECT_EQ(run->Events("background_changed").size(), win < every ? 1u : 2u);
    }
    EXPECT_FALSE(run->Traced("state_entered", "state", "Lose"));
    const int changed = run->Events("background_changed").back()["index"];
    EXPECT_NE(changed, first);

    Launch({"--frames", "600"});
    ReachTapToStart();
    ASSERT_EQ(run->Events("background_changed").size(), 1u);
    EXPECT_EQ(run->Events("background_changed").front()["index"], changed);
}

}  // namespace
}  // namespace e2e
