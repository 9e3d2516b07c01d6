#pragma once
// Launches of the program on a fresh data folder, read through its trace and its files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "game/core/GameManager.h"
#include "game/core/WorldManager.h"
#include "game/services/GameRun.h"
#include "game/services/PlayerStandIn.h"

namespace e2e {

class ProgramFixture : public ::testing::Test {
protected:
    // One launch on this test's data folder; the previous one, if any, ends first (its store
    // is written out as at a real exit).
    InProcessProgram& Launch(const std::vector<std::string>& args) {
        run.reset();
        run = std::make_unique<InProcessProgram>(folder.Path(), args);
        EXPECT_TRUE(run->Ready()) << run->Error();
        return *run;
    }
    // Frames until the trace shows the event, at most `seconds` of them.
    bool RunUntil(const std::string& event, const std::string& field, const nlohmann::json& value,
                  float seconds) {
        return run->RunUntil(run->Until(event, field, value),
                             static_cast<int>(seconds / InProcessProgram::kFrame));
    }
    void RunSeconds(float seconds) {
        run->RunUntil([] { return false; }, static_cast<int>(seconds / InProcessProgram::kFrame));
    }
    // Up to the tap-to-start page of the shipped game.
    void ReachTapToStart() {
        ASSERT_TRUE(run->ReachFirstScreen())
            << "no tap-to-start page; problems: " << ::testing::PrintToString(run->Problems());
    }

    static game::GameManager& Game() {
        game::GameManager* game = game::GameManager::Instance();
        EXPECT_NE(game, nullptr);
        return *game;
    }
    game::PlayerStandIn& StandIn() const { return run->world->Module<game::PlayerStandIn>(); }
    static std::vector<std::string> Values(const std::vector<nlohmann::json>& events,
                                           const std::string& field) {
        std::vector<std::string> values;
        for (const nlohmann::json& event : events) values.push_back(event.value(field, ""));
        return values;
    }
    // Progression events the analytics service delivered: "start Level-0" and so on.
    std::vector<std::string> Progressions() const {
        std::vector<std::string> found;
        for (const nlohmann::json& event : folder.Journal())
            if (event.value("kind", "") == "progression")
                found.push_back(event.value("status", "") + " " + event.value("name", ""));
        return found;
    }

    gametest::DataFolder folder;
    std::unique_ptr<InProcessProgram> run;
};

}  // namespace e2e
