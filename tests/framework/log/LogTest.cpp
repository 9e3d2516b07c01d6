/*
 * Follows log lines from the framework's calls to the platform log and from there to lines on
 * screen. The static Log calls reach the platform log only in a development run, with or without a
 * log service, while the service's default logger writes in either kind of run. The on-screen
 * controller listens to the platform log itself, takes a line from a pool for each message and
 * gives it back after a delay. A fixture listener records what the platform log receives, and
 * DevRun has to come before the framework calls whose output a test expects.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/log/DefaultLogger.h"
#include "framework/log/EditorOnlyLogger.h"
#include "framework/log/Log.h"
#include "framework/log/LogManager.h"
#include "framework/log/LogSubscriptionToggleButton.h"
#include "framework/log/LogTimestamp.h"
#include "framework/log/UILogElement.h"
#include "framework/log/UILoggerController.h"
#include "support/WorldFixture.h"

using namespace dravent;
using engine::LogType;

namespace {

#ifdef NDEBUG
// Follows the same NDEBUG switch as assert. The silent-run test needs it, because a debug build
// counts as a development run.
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

struct Written {
    LogType type;
    std::string text;
    // Lets a whole list of lines be compared with one EXPECT_EQ.
    bool operator==(const Written&) const = default;
};

class LogFixture : public enginetest::WorldFixture {
protected:
    LogFixture() {
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            written.push_back({m.type, m.text});
        });
    }
    LogManager& MakeLogManager(const char* name = "LogManager") {
        return Make(name).AddComponent<LogManager>();
    }
    // Without this module setting, a build with NDEBUG keeps the framework's log silent.
    void DevRun() {
        engine::AppOptions options;
        options.dev = true;
        world.AddModule<engine::Application>(options);
    }

    std::vector<Written> written;
};

using Logging = LogFixture;

TEST_F(Logging, ShippedRunFrameworkLogIsSilent) {
    if (kDebugBuild) GTEST_SKIP() << "Debug builds count as development runs";
    MakeLogManager();
    Log::Message("m");
    Log::Warning("w");
    Log::Error("e");
    EXPECT_TRUE(written.empty());
}

TEST_F(Logging, DevelopmentRunFrameworkLogReachesThePlatformLog) {
    DevRun();
    MakeLogManager();
    Log::Message("m");
    Log::Warning("w");
    Log::Error("e");
    EXPECT_EQ(written, (std::vector<Written>{
                           {LogType::Info, "m"}, {LogType::Warning, "w"}, {LogType::Error, "e"}}));
}

TEST_F(Logging, BeforeTheLogServiceTheSameRuleHolds) {
    DevRun();
    // Guards the premise: a service left over from another test would hide the path taken without
    // one.
    ASSERT_EQ(LogManager::Instance(), nullptr);
    Log::Error("early");
    EXPECT_EQ(written, (std::vector<Written>{{LogType::Error, "early"}}));
}

// There is no DevRun here, so in a build with NDEBUG this also shows that the default logger
// ignores the rule the static calls follow.
TEST_F(Logging, DefaultLoggerWritesEveryLevel) {
    LogManager& manager = MakeLogManager();
    ASSERT_NE(manager.DefaultLogger(), nullptr);
    manager.DefaultLogger()->Message("m");
    manager.DefaultLogger()->Warning("w");
    manager.DefaultLogger()->Error("e");
    EXPECT_EQ(written, (std::vector<Written>{
                           {LogType::Info, "m"}, {LogType::Warning, "w"}, {LogType::Error, "e"}}));
}

TEST_F(Logging, FirstServiceStaysInChargeAndKeepsAcrossScenes) {
    LogManager& first = MakeLogManager("First");
    // The Ref can be tested after the object is destroyed, which a plain reference could not.
    engine::Ref<engine::SceneObject> second(&MakeLogManager("Second").Owner());
    EXPECT_EQ(LogManager::Instance(), &first);
    Frames(1);
    EXPECT_FALSE(second) << "a second service removes itself at the end of the frame";
    world.LoadScene(std::make_unique<engine::Scene>("Next"));
    Frames(1);
    EXPECT_TRUE(first.IsAlive());
    EXPECT_EQ(LogManager::Instance(), &first);
    world.DestroyImmediate(&first.Owner());
    // The instance is cleared when its owner goes, so a later test can start without a service.
    EXPECT_EQ(LogManager::Instance(), nullptr);
}

// Needs no world, since the text depends on the given time alone. Single digits are padded, as
// 9:5:3 becomes 09:05:03, and hour 13 stays 13.
TEST(LogTimestamps, TwoDigitsEach24Hours) {
    struct Case {
        TimeOfDay time;
        const char* text;
    };
    for (const Case& c : {Case{{9, 5, 3}, "09:05:03"}, Case{{23, 59, 59}, "23:59:59"},
                          Case{{0, 0, 0}, "00:00:00"}, Case{{13, 40, 10}, "13:40:10"}})
        EXPECT_EQ(LogTimestamp::Format(c.time), c.text);
}

// An on-screen log with a pool of lines, each with a message and a time-stamp text.
class OnScreenLog : public LogFixture {
protected:
    // The line is built in a separate scene, so it does not show up among the lines on screen.
    // Both texts are children of the line, which means a copy brings its own pair. The pool starts
    // with only 2 copies so that a third message makes it grow.
    OnScreenLog() {
        engine::SceneObject& line = _templates.CreateObject("Line");
        auto& element = line.AddComponent<UILogElement>();
        element.SetLogText(
            &_templates.CreateObject("Message", &line.GetTransform()).AddComponent<engine::Text>());
        element.SetTimestampText(
            &_templates.CreateObject("Time", &line.GetTransform()).AddComponent<engine::Text>());
        pool = Pool::Create(&line, 2, "Lines");
    }
    UILoggerController& MakeController(float delay, bool subscribed = false) {
        engine::SceneObject& object = Make("UILogger");
        // Switched off while it is being set up, so the creation hook finds the pool, delay, clock
        // and subscription in place when the object is switched on.
        object.SetActive(false);
        auto& controller = object.AddComponent<UILoggerController>();
        controller.SetUITextsPool(pool);
        controller.SetDefaultShowDelay(delay);
        controller.SetClock([] { return TimeOfDay{7, 8, 9}; });
        if (subscribed) {
            engine::FieldList fields;
            // The third entry must be the bool for the subscription. Changing the order in which
            // the controller lists its fields would make the cast below write to the wrong one.
            controller.Reflect(fields);
            *static_cast<bool*>(fields.entries[2].field.value) = true;  // as a scene sets it
        }
        object.SetActive(true);
        return controller;
    }
    // The lines on screen, top first.
    std::vector<engine::SceneObject*> Shown() const {
        // Walks the pool's children in order and skips idle copies. Reading this as top first
        // means that a new line has to become the first child.
        std::vector<engine::SceneObject*> shown;
        for (engine::Transform* child : pool->GetTransform().Children())
            if (child->Owner().ActiveSelf()) shown.push_back(&child->Owner());
        return shown;
    }
    static const UILogElement& ElementOf(const engine::SceneObject* line) {
        return *line->GetComponent<UILogElement>();
    }

    Pool* pool = nullptr;

private:
    // Kept for the whole test, because the pool copies the template again whenever it grows.
    engine::Scene _templates{"templates"};
};

TEST_F(OnScreenLog, LinesAreColouredByKindAndTimeStamped) {
    UILoggerController& controller = MakeController(0);
    controller.SetIsSubscribed(true);
    struct Case {
        LogType type;
        engine::Color color;
    };
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1}, yellow{1, 235 / 255.0f, 4 / 255.0f, 1},
        red{1, 0, 0, 1};
    for (const Case& c :
         {Case{LogType::Info, grey}, Case{LogType::Warning, yellow}, Case{LogType::Error, red},
          Case{LogType::Assert, red}, Case{LogType::Exception, red}}) {
        // The text differs for each kind, so a stale line on top fails the comparison.
        const std::string text = std::string("kind ") + engine::LogTypeName(c.type);
        world.Log().Write(c.type, text);
        const std::vector<engine::SceneObject*> shown = Shown();
        // Has to stop the test when the list is empty, because front() is undefined then.
        ASSERT_FALSE(shown.empty());
        const UILogElement& top = ElementOf(shown.front());
        EXPECT_EQ(top.LogText()->GetText(), text);
        EXPECT_EQ(top.LogText()->GetColor(), c.color) << text;
        EXPECT_EQ(top.TimestampText()->GetText(), "07:08:09");
        EXPECT_EQ(top.TimestampText()->GetColor(), c.color) << text;
    }
    EXPECT_EQ(Shown().size(), 5u) << "with no delay every line stays; the pool grew";
    // 120 frames are two seconds, and a delay of 0 means that lines stay, not that they vanish at
    // once.
    Frames(120);
    EXPECT_EQ(Shown().size(), 5u);
}

// The pool holds 2 copies, so the third message uses a newly made one, which has to go to the top
// just like a reused one.
TEST_F(OnScreenLog, NewestLineOnTop) {
    MakeController(0).SetIsSubscribed(true);
    for (const char* text : {"oldest", "older", "newest"})
        world.Log().Info(text);  // the pool grows
    std::vector<std::string> order;
    for (engine::SceneObject* line : Shown()) order.push_back(ElementOf(line).LogText()->GetText());
    EXPECT_EQ(order, (std::vector<std::string>{"newest", "older", "oldest"}));
}

TEST_F(OnScreenLog, LineGoesBackAfterTheDelayInRealTimeEvenWhilePaused) {
    LogManager& manager = MakeLogManager();
    MakeController(2).SetIsSubscribed(true);
    // Stops scaled time, so the line can only go away if the delay is counted in real time.
    world.GetTime().SetTimeScale(0);
    manager.DefaultLogger()->Warning("careful");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(ElementOf(Shown()[0]).LogText()->GetColor(), UILoggerController::kWarningColor);
    // 114 frames are 1.9 s and the 12 below bring it to 2.1 s. Both stay clear of the exact 2 s
    // mark, where rounding could decide the result.
    Frames(114);  // 1.9 s
    EXPECT_EQ(Shown().size(), 1u);
    Frames(12);  // 2.1 s
    EXPECT_TRUE(Shown().empty());
    // The line went back to the pool as an idle copy and is ready for reuse.
    EXPECT_EQ(pool->InactiveCount(), pool->Count());
}

TEST_F(OnScreenLog, TinyDelaysCountAsDelays) {
    // The smallest positive normal float. Comparing the delay with zero within a tolerance would
    // take it for no delay and leave the line up.
    MakeController(std::numeric_limits<float>::min()).SetIsSubscribed(true);
    world.Log().Info("brief");
    Frames(2);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(OnScreenLog, SubscriptionChangesOnceAndEndsWithTheController) {
    UILoggerController& controller = MakeController(0);
    std::vector<bool> events;
    controller.OnSubscribedEvent().Add([&](bool on) { events.push_back(on); });
    world.Log().Info("before");
    EXPECT_TRUE(Shown().empty()) << "starts unsubscribed";

    controller.SetIsSubscribed(true);
    // Repeating the same value must neither raise the event nor register a second listener, which
    // would show "once" twice.
    controller.SetIsSubscribed(true);
    world.Log().Info("once");
    EXPECT_EQ(Shown().size(), 1u) << "registered once";
    controller.SetIsSubscribed(false);
    world.Log().Info("after");
    EXPECT_EQ(Shown().size(), 1u);
    controller.SetIsSubscribed(true);
    world.DestroyImmediate(&controller.Owner());
    // The last false comes from destroying the controller while it is subscribed. The line already
    // shown stays, as its delay is 0.
    EXPECT_EQ(events, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(UILoggerController::Instance(), nullptr);
    world.Log().Info("gone");
    EXPECT_EQ(Shown().size(), 1u);
}

// The flag is written straight into the field before the object is switched on, so the controller
// has to start listening without SetIsSubscribed being called.
TEST_F(OnScreenLog, SceneSetSubscriptionListensFromTheStart) {
    UILoggerController& controller = MakeController(0, true);
    EXPECT_TRUE(controller.IsSubscribed());
    world.Log().Info("shown");
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(OnScreenLog, SecondControllerRemovesItself) {
    UILoggerController& first = MakeController(0);
    engine::Ref<engine::SceneObject> second(&MakeController(0).Owner());
    EXPECT_EQ(UILoggerController::Instance(), &first);
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(UILoggerController::Instance(), &first);
}

// The report about the missing pool goes to the platform log, which this controller listens to.
// Reporting on each message would make it answer its own report, so two messages must yield a
// single report.
TEST_F(OnScreenLog, MisconfiguredSceneIsToldOnceAndNothingLoops) {
    DevRun();  // so the framework's report reaches the platform log
    UILoggerController& controller = MakeController(0);
    controller.SetUITextsPool(nullptr);
    controller.SetIsSubscribed(true);
    world.Log().Info("one");
    world.Log().Info("two");
    size_t reports = 0;
    for (const Written& w : written)
        if (w.text.find("_uiTextsPool is not set") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1u);
}

// A delay of -1 is reported by field name and then acts like 0: the line is still there after half
// a second.
TEST_F(OnScreenLog, NegativeDelayIsReportedAndLinesStay) {
    DevRun();
    MakeController(-1).SetIsSubscribed(true);
    world.Log().Info("stays");
    Frames(30);
    EXPECT_EQ(Shown().size(), 1u);
    bool reported = false;
    for (const Written& w : written)
        reported = reported || w.text.find("_defaultShowDelay") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(OnScreenLog, ToggleWritesTheSubscription) {
    UILoggerController& controller = MakeController(0);
    engine::SceneObject& button = Make("LogToggle");
    // Added before the button component, which is handed neither the toggle nor the controller and
    // has to reach both by itself.
    auto& toggle = button.AddComponent<engine::Toggle>();
    button.AddComponent<LogSubscriptionToggleButton>();
    toggle.SetIsOn(true);
    EXPECT_TRUE(controller.IsSubscribed());
    toggle.SetIsOn(false);
    EXPECT_FALSE(controller.IsSubscribed());
}

}  // namespace
