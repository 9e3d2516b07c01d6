// The career as shipped, level by level, from the start-up scene on a fresh data folder: the
// automatic builder wins every level whatever the seed, a random finger loses it, and level
// numbers past the last template come round to the first again.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "LevelSizes.h"
#include "ProgramFixture.h"
#include "game/core/Level.h"

namespace e2e {
namespace {

// The shipped level list, by count: the table below runs a case per level, and the first test
// fails when a level is added or taken away without the table following.
constexpr int kShippedLevels = 25;

std::string Str(int n) {
    return std::to_string(n);
}

class Career : public ProgramFixture {
protected:
    // Up to the generated level, with the stand-in playing; false with a message on failure.
    ::testing::AssertionResult Start(int level, int seed, const char* taps = nullptr) {
        std::vector<std::string> args{"--level", Str(level), "--seed",  Str(seed),
                                      "--ads",   "off",      "--frames", "100000"};
        if (taps) {
            args.insert(args.end(), {"--taps", taps});
        } else {
            args.push_back("--autoplay");
        }
        Launch(args);
        if (!run->Ready()) return ::testing::AssertionFailure() << run->Error();
        if (!run->ReachFirstScreen()) return ::testing::AssertionFailure() << "no first screen";
        if (!RunUntil("level_generated", "level", level, 15))
            return ::testing::AssertionFailure() << "level " << level << " never started";
        return ::testing::AssertionSuccess();
    }
    // The trace's story of a level that did not end as it should.
    std::string Story() const {
        std::string told;
        for (const char* name : {"block_lost", "structure_finished"})
            for (const nlohmann::json& e : run->Events(name)) told += e.dump() + "\n";
        return told + "state: " + std::string(engine::EnumToString(Game().CurrentGameState()));
    }
};

TEST_F(Career, ShipsTheLevelsOfTheTableAndCyclesThroughThem) {
    ASSERT_TRUE(Start(kShippedLevels + 3, 1));
    EXPECT_EQ(Game().WorldManager()->Levels().size(), static_cast<size_t>(kShippedLevels));
    // Level number n + 3 plays template 3: the count starts again after the last template.
    const auto generated = run->Events("level_generated");
    ASSERT_FALSE(generated.empty());
    EXPECT_EQ(generated.back()["template"], 3);
}

class AutoplayWins : public Career, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(AutoplayWins, TheLevel) {
    const auto [level, seed] = GetParam();
    ASSERT_TRUE(Start(level, seed));
    game::Level* playing = Game().WorldManager()->CurrentLevel();
    ASSERT_NE(playing, nullptr);
    // A few seconds per block: the crane waits for each landed block to come to rest.
    const float seconds = 10 + 4.0f * static_cast<float>(BlockCount(*playing));
    ASSERT_TRUE(run->RunUntil(
        [this] {
            return run->Traced("state_entered", "state", "Win") ||
                   run->Traced("state_entered", "state", "Lose");
        },
        static_cast<int>(seconds / InProcessProgram::kFrame)))
        << "neither won nor lost in " << seconds << " s\n"
        << Story();
    EXPECT_TRUE(run->Traced("state_entered", "state", "Win")) << Story();
    EXPECT_TRUE(run->Events("block_lost").empty()) << Story();
    // Every block of the level was handed out and landed.
    EXPECT_EQ(playing->Blocks().size(), BlockCount(*playing));
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayWins,
                         ::testing::Combine(::testing::Range(0, kShippedLevels),
                                            ::testing::Range(1, 6)),
                         [](const auto& info) {
                             return "Level" + Str(std::get<0>(info.param)) + "Seed" +
                                    Str(std::get<1>(info.param));
                         });

class RandomTapsLose : public Career, public ::testing::WithParamInterface<int> {};

TEST_P(RandomTapsLose, TheLevel) {
    // A lucky finger may build a small house; of three fingers, one loses it.
    const int level = GetParam();
    std::string told;
    for (int seed : {3, 4, 5}) {
        ASSERT_TRUE(Start(level, seed, "random"));
        ASSERT_TRUE(run->RunUntil(
            [this] {
                return run->Traced("state_entered", "state", "Win") ||
                       run->Traced("state_entered", "state", "Lose");
            },
            static_cast<int>(240 / InProcessProgram::kFrame)))
            << "random taps neither won nor lost level " << level << "\n"
            << Story();
        if (run->Traced("state_entered", "state", "Lose")) {
            EXPECT_EQ(run->Events("block_lost").size(), 1u) << Story();
            return;
        }
        told += "seed " + Str(seed) + " won\n";
    }
    ADD_FAILURE() << "random taps never lost level " << level << "\n" << told;
}

INSTANTIATE_TEST_SUITE_P(Levels, RandomTapsLose, ::testing::Range(0, kShippedLevels),
                         [](const auto& info) { return "Level" + Str(info.param); });

}  // namespace
}  // namespace e2e
