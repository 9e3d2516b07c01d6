// Launch and level reports, read back from the SDK services' event journal.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "framework/data/DataManager.h"
#include "game/contracts/DataContainer.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsInitializer.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FacebookInitializer.h"

namespace {

using game::Enums::GameStateType;
using gametest::DataFolder;
using gametest::GameRun;

// "sdk kind name", plus what a level event carries.
std::string Describe(const nlohmann::json& event) {
    // A field the event lacks becomes an empty string. A level start gives "analytics progression
    // Level-0 start", and parameters follow as compact JSON, such as {"fb_level":0}.
    std::vector<std::string> parts = {event.value("sdk", ""), event.value("kind", ""),
                                      event.value("name", "")};
    if (event.contains("status")) parts.push_back(event["status"].get<std::string>());
    if (event.contains("parameters")) parts.push_back(event["parameters"].dump());
    std::string text;
    for (const std::string& part : parts) text.append(text.empty() ? "" : " ").append(part);
    return text;
}

// The journal grows over a whole installation, so a caller passes the number of events it has
// already seen and gets only the newer ones.
std::vector<std::string> DescribeFrom(const std::vector<nlohmann::json>& events, size_t first) {
    std::vector<std::string> out;
    for (size_t i = first; i < events.size(); ++i) out.push_back(Describe(events[i]));
    return out;
}

// The start-up's part: the initializer makes the manager, which reports the launch at once.
game::AnalyticsManager* StartAnalytics(GameRun& run) {
    auto& initializer =
        run.world.CreateObject("Services").AddComponent<game::AnalyticsInitializer>();
    // No frame runs between this call and the check, so the load has to finish inside it.
    initializer.StartLoad(initializer);
    // EXPECT is used because ASSERT returns without a value, which a function returning a pointer
    // cannot do.
    EXPECT_TRUE(initializer.IsLoaded());
    return initializer.Analytics();
}

TEST(AnalyticsLaunch, FirstAppLaunchOncePerInstallationThenAppLaunchOnEveryRun) {
    const std::vector<std::string> everyRun = {
        "analytics initialize local", "analytics design AppLaunch", "app-events event AppLaunch"};
    // A first run reports both launches, the first-launch event ahead of the ordinary one, and
    // each goes to analytics before app-events.
    const std::vector<std::string> firstRun = {
        "analytics initialize local", "analytics design FirstAppLaunch",
        "app-events event FirstAppLaunch", "analytics design AppLaunch",
        "app-events event AppLaunch"};
    // The third run repeats the second, to show that the first-launch mark lasts beyond the run
    // right after it.
    const std::vector<std::string>* expected[] = {&firstRun, &everyRun, &everyRun};

    DataFolder folder;
    size_t seen = 0;
    for (size_t r = 0; r < std::size(expected); ++r) {
        SCOPED_TRACE("run " + std::to_string(r + 1));
        {
            // The run ends with this block, before the journal is read, so events written while it
            // shuts down would be compared too.
            GameRun run(folder);
            ASSERT_NE(StartAnalytics(run), nullptr);
            run.Frames(2);
            EXPECT_EQ(run.CountLog(engine::LogType::Info, "FirstLaunchEvent"), r == 0 ? 1u : 0u);
            EXPECT_EQ(run.CountLog(engine::LogType::Info, "AppLaunch"), 1u);
        }
        const auto journal = folder.Journal();
        EXPECT_EQ(DescribeFrom(journal, seen), *expected[r]);
        // The next run's comparison starts after everything compared so far: five events after the
        // first run, then three more for each later one.
        seen = journal.size();
    }
}

TEST(AnalyticsLaunch, ManagerOutlivesTheStartupSceneAndASecondOneRemovesItself) {
    DataFolder folder;
    GameRun run(folder);
    // The Ref turns false once its object is destroyed, so it can be tested after the scene change
    // where a plain pointer would dangle.
    engine::Ref<game::AnalyticsManager> first = StartAnalytics(run);
    run.world.LoadScene(std::make_unique<engine::Scene>("Game"));
    run.Frames(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(game::AnalyticsManager::Instance(), first.Get());

    // Another start-up keeps the running manager; a stray second manager goes away.
    auto& again = run.world.CreateObject("Services").AddComponent<game::AnalyticsInitializer>();
    again.StartLoad(again);
    EXPECT_EQ(again.Analytics(), first.Get());
    engine::Ref<engine::SceneObject> stray = &run.world.CreateObject("AnalyticsManager");
    stray->AddComponent<game::AnalyticsManager>();
    // The stray is switched off at once, while its component is being added, but the object itself
    // goes only with the next frame.
    EXPECT_FALSE(stray->ActiveSelf());
    run.Frames(1);
    EXPECT_FALSE(stray);
    EXPECT_EQ(game::AnalyticsManager::Instance(), first.Get());
    // One launch report for the whole run: neither the second start-up nor the stray manager sent
    // another.
    EXPECT_EQ(run.CountLog(engine::LogType::Info, "AppLaunch"), 1u);
}

TEST(AnalyticsLaunch, AppEventsServiceLoadsOnALaterFrameAndSaysSoOnce) {
    DataFolder folder;
    GameRun run(folder);
    auto& service = run.world.CreateObject("Services").AddComponent<game::FacebookInitializer>();
    service.StartLoad(service);
    // Unlike the analytics initializer, this one returns before it has loaded, so whoever starts
    // it has to wait over frames.
    EXPECT_FALSE(service.IsLoaded());
    int frames = 0;
    // Ten frames is the most the load may take; past that the loop gives up and the check below
    // fails.
    while (!service.IsLoaded() && frames < 10) {
        run.Frames(1);
        ++frames;
    }
    EXPECT_TRUE(service.IsLoaded());
    EXPECT_GE(frames, 1);
    // Extra frames after the load, to catch a message that is repeated on each one.
    run.Frames(3);
    EXPECT_EQ(run.CountLog(engine::LogType::Info, "Facebook initialized."), 1u);
}

// The game's states report the level: start, fail, start again and complete on the first
// level, then the start of the second, to both services in that order, and to the trace.
TEST(AnalyticsLevels, StatesReportTheZeroBasedLevelToBothServicesInOrder) {
    DataFolder folder;
    GameRun run(folder);
    const auto traceFile = folder.Path() / "trace.jsonl";
    ASSERT_TRUE(run.world.AddModule<engine::Trace>().Open(traceFile));
    // The steps below store the level through DataManager's instance, so it has to exist before
    // the first of them.
    run.world.CreateObject("DataManager").AddComponent<dravent::DataManager>();
    StartAnalytics(run);
    auto& game = run.world.CreateObject("Game").AddComponent<game::GameManager>();
    run.Frames(1);  // Init, then TapToStart
    // The launch events are already in the journal; counting them here lets the comparison start
    // at the first level event.
    const size_t launchEvents = folder.Journal().size();

    const struct {
        GameStateType state;
        int level;  // persisted before the state is entered
        const char* logLine;
    } steps[] = {
        {GameStateType::Gameplay, 0, "LevelStartEvent"},
        {GameStateType::Lose, 0, "LevelEndEvent"},
        {GameStateType::Gameplay, 0, "LevelStartEvent"},
        {GameStateType::Win, 0, "LevelCompleteEvent"},
        {GameStateType::Gameplay, 1, "LevelStartEvent"},
    };
    for (const auto& step : steps) {
        // The level goes in first because entering the state sends the report with the level
        // stored at that moment. In the other order the last step would report Level-0 instead of
        // Level-1.
        dravent::DataManager::Instance()->DataContainer().SetLevel(step.level);
        game.SetCurrentGameState(step.state);
        run.Frames(1);
    }
    EXPECT_EQ(run.CountLog(engine::LogType::Info, "LevelStartEvent"), 3u);
    EXPECT_EQ(run.CountLog(engine::LogType::Info, "LevelEndEvent"), 1u);
    EXPECT_EQ(run.CountLog(engine::LogType::Info, "LevelCompleteEvent"), 1u);

    // Each of the five steps gives two entries, app-events first and analytics second. Comparing
    // the whole list also catches a report sent twice or one out of place.
    const std::vector<std::string> expected = {
        "app-events event LevelStart {\"fb_level\":0}",
        "analytics progression Level-0 start",
        "app-events event LevelFailed {\"fb_level\":0}",
        "analytics progression Level-0 fail",
        "app-events event LevelStart {\"fb_level\":0}",
        "analytics progression Level-0 start",
        "app-events event fb_mobile_level_achieved {\"fb_level\":0}",
        "analytics progression Level-0 complete",
        "app-events event LevelStart {\"fb_level\":1}",
        "analytics progression Level-1 start",
    };
    EXPECT_EQ(DescribeFrom(folder.Journal(), launchEvents), expected);

    std::ifstream trace(traceFile);
    std::vector<std::string> traced;
    for (std::string line; std::getline(trace, line);) {
        const auto event = nlohmann::json::parse(line);
        // Launch reports have no progression, and indexing a const JSON object by a missing key is
        // not allowed, so the key is checked first.
        if (event["event"] == "analytics_event" && event.contains("progression"))
            traced.push_back(event["progression"].get<std::string>() + " " +
                             event["status"].get<std::string>());
    }
    EXPECT_EQ(traced, (std::vector<std::string>{"Level-0 start", "Level-0 fail", "Level-0 start",
                                                "Level-0 complete", "Level-1 start"}));
}

}  // namespace
