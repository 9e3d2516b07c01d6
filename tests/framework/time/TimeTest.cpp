/*
 * Checks how TimeManager relates the engine's time scale, its own remembered scale and its pause
 * flag, and which haptic requests CrossPlatformTaptic passes on. Both groups of tests share one
 * fixture, whose listener copies the text of the world's log messages into a list. The haptic
 * tests have no other view of the back end than that list, so they call DevRun before firing
 * anything. TimeManager is created by the tests themselves, because some need the engine's scale
 * set beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "framework/data/DataManager.h"
#include "framework/time/CrossPlatformTaptic.h"
#include "framework/time/CrossPlatformTapticButton.h"
#include "framework/time/TimeManager.h"
#include "game/contracts/DataContainer.h"
#include "support/WorldFixture.h"

using namespace dravent;

namespace {

class TimeFixture : public enginetest::WorldFixture {
protected:
    TimeFixture() {
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) { log.push_back(m.text); });
    }
    TimeManager& MakeTimeManager(const char* name = "TimeManager") {
        return Make(name).AddComponent<TimeManager>();
    }
    float EngineScale() { return world.GetTime().TimeScale(); }
    // Tests that expect lines in the log call this before the action they check.
    void DevRun() {
        engine::AppOptions options;
        options.dev = true;
        world.AddModule<engine::Application>(options);
    }

    std::vector<std::string> log;
};

using TimeService = TimeFixture;

TEST_F(TimeService, PauseAndTimeScaleInterplay) {
    // Each step writes a scale ('s') or the pause ('p'), then checks the engine's scale, the
    // remembered scale and the pause flag.
    struct Step {
        char what;
        float value;  // scale, or 1/0 for pause on/off
        // In the table below the two differ just in rows where the pause is on: there the engine
        // stands at 0 while the other scale waits for the resume.
        float engineScale, lastTimeScale;
        bool paused;
    };
    // In the last pause and resume the remembered scale is 0, so the engine stays at 0 throughout
    // and the flag alone tells the two states apart.
    const std::vector<Step> steps = {
        {'s', 0.5f, 0.5f, 0.5f, false}, {'p', 1, 0, 0.5f, true},
        {'s', 2, 0, 2, true},   // remembered while paused
        {'p', 0, 2, 2, false},  // the resume uses it
        {'p', 0, 2, 2, false},  // lifting again re-applies the last scale
        {'s', 0, 0, 0, false},  // a zero scale is not a pause
        {'p', 1, 0, 0, true},           {'p', 0, 0, 0, false},
        {'s', 1, 1, 1, false},
    };
    TimeManager& time = MakeTimeManager();
    std::vector<bool> pauses;
    std::vector<float> scales;
    time.OnPauseEvent().Add([&](bool p) { pauses.push_back(p); });
    time.OnTimescaleChangedEvent().Add([&](float s) { scales.push_back(s); });
    std::vector<bool> expectedPauses;
    std::vector<float> expectedScales;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.what == 's') {
            time.SetTimescale(s.value);
            // The event carries the scale that was written, not the one in force: writing 2 under
            // the pause announces 2 while the engine stays at 0.
            expectedScales.push_back(s.value);
        } else {
            time.SetIsPaused(s.value != 0);
            expectedPauses.push_back(s.value != 0);
        }
        EXPECT_EQ(EngineScale(), s.engineScale) << "step " << i;
        // The getter follows the engine, so under a pause it gives 0 and not the remembered scale.
        EXPECT_EQ(time.Timescale(), s.engineScale) << "step " << i;
        EXPECT_EQ(time.LastTimeScale(), s.lastTimeScale) << "step " << i;
        EXPECT_EQ(time.IsPaused(), s.paused) << "step " << i;
    }
    EXPECT_EQ(pauses, expectedPauses) << "every write notifies";
    EXPECT_EQ(scales, expectedScales);
}

TEST_F(TimeService, StartsFromTheEnginesScale) {
    struct Case {
        float engineScale;
        bool paused;
    };
    // A scale of 0 found at creation is taken as a pause, unlike a 0 written later through
    // SetTimescale.
    for (const Case c : {Case{1, false}, Case{0.25f, false}, Case{0, true}}) {
        world.GetTime().SetTimeScale(c.engineScale);
        TimeManager& time = MakeTimeManager();
        EXPECT_EQ(time.LastTimeScale(), c.engineScale);
        EXPECT_EQ(time.IsPaused(), c.paused);
        if (c.paused) {
            time.SetIsPaused(false);
            EXPECT_EQ(EngineScale(), 0) << "lifting a start-up pause keeps 0 until a scale write";
        }
        // Destroyed at once, so that the manager of the next pass is not a second service beside
        // this one.
        world.DestroyImmediate(&time.Owner());
    }
}

// The flag and the remembered scale come from writes made through the manager, while Timescale()
// reads the engine. After the direct write of 0 the manager therefore still remembers 1.5 and
// reports no pause, yet returns 0 as the current scale.
TEST_F(TimeService, DirectEngineWritesGoUnseen) {
    TimeManager& time = MakeTimeManager();
    time.SetTimescale(1.5f);
    world.GetTime().SetTimeScale(0);  // as an interstitial does
    EXPECT_FALSE(time.IsPaused());
    EXPECT_EQ(time.LastTimeScale(), 1.5f);
    EXPECT_EQ(time.Timescale(), 0);
    world.GetTime().SetTimeScale(1);
    EXPECT_EQ(time.Timescale(), 1);
}

TEST_F(TimeService, BadScalesAreRefused) {
    DevRun();
    TimeManager& time = MakeTimeManager();
    // Written before the listener is added, so the counter sees nothing but the refused writes and
    // has to stay at 0.
    time.SetTimescale(2);
    int events = 0;
    time.OnTimescaleChangedEvent().Add([&](float) { ++events; });
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        log.clear();
        time.SetTimescale(bad);
        // A NaN that slipped through would fail here too, since NaN compares unequal to 2.
        EXPECT_EQ(EngineScale(), 2) << bad;
        EXPECT_EQ(time.LastTimeScale(), 2) << bad;
        ASSERT_EQ(log.size(), 1u) << bad;
        EXPECT_NE(log[0].find("TimeManager: time scale"), std::string::npos) << log[0];
    }
    EXPECT_EQ(events, 0);
}

TEST_F(TimeService, FirstServiceStaysInChargeAcrossScenes) {
    TimeManager& first = MakeTimeManager("First");
    // A Ref tests false once its object is gone; a plain reference could not be asked after the
    // scene change.
    engine::Ref<engine::SceneObject> second(&MakeTimeManager("Second").Owner());
    EXPECT_EQ(TimeManager::Instance(), &first);
    world.LoadScene(std::make_unique<engine::Scene>("Next"));
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(first.IsAlive());
    EXPECT_EQ(TimeManager::Instance(), &first);
}

using Haptics = TimeFixture;

TEST_F(Haptics, EachKindReachesTheBackEndWithItsFeedbackValue) {
    DevRun();  // the desktop back end reports through the framework log
    struct Case {
        TapticType type;
        const char* request;
    };
    // The numbers start again at 0 for notifications, and the selection request carries none.
    for (const Case& c : {Case{TapticType::ImpactLight, "Haptic impact 0"},
                          Case{TapticType::ImpactMedium, "Haptic impact 1"},
                          Case{TapticType::ImpactHeavy, "Haptic impact 2"},
                          Case{TapticType::NotificationSuccess, "Haptic notification 0"},
                          Case{TapticType::NotificationWarning, "Haptic notification 1"},
                          Case{TapticType::NotificationError, "Haptic notification 2"},
                          Case{TapticType::Selection, "Haptic selection"}}) {
        log.clear();
        CrossPlatformTaptic::Call(c.type);
        // Comparing the whole list also rules out a second request from the same call.
        EXPECT_EQ(log, (std::vector<std::string>{c.request})) << engine::EnumToString(c.type);
    }
    log.clear();
    CrossPlatformTaptic::Call(static_cast<TapticType>(42));
    EXPECT_TRUE(log.empty()) << "an unknown kind does nothing";
}

TEST_F(Haptics, TheStoredVibrationSwitchSilencesEveryKindAndDefaultsToOn) {
    DevRun();
    // The fresh in-memory store holds no vibration value, which the first check below depends on.
    world.AddModule<engine::Prefs>(engine::PrefsStore::InMemory());
    Make("DataManager").AddComponent<DataManager>();
    game::DataContainer& data = DataManager::Instance()->DataContainer();
    // Fires one kind from each of the three families and counts the log lines: 3 means that all
    // got through, 0 that all were silenced.
    auto fired = [this] {
        log.clear();
        for (TapticType kind :
             {TapticType::ImpactHeavy, TapticType::NotificationSuccess, TapticType::Selection})
            CrossPlatformTaptic::Call(kind);
        return log.size();
    };
    EXPECT_EQ(fired(), 3u) << "never written: on";
    data.SetVibration(false);
    EXPECT_EQ(fired(), 0u);
    data.SetVibration(true);
    EXPECT_EQ(fired(), 3u);
}

TEST_F(Haptics, ButtonFiresItsKindOnClick) {
    DevRun();
    engine::SceneObject& object = Make("Button");
    auto& button = object.AddComponent<CrossPlatformTapticButton>();
    EXPECT_EQ(button.GetTapticType(), TapticType::Selection);
    button.OnPointerClick({});
    EXPECT_EQ(log, (std::vector<std::string>{"Haptic selection"}));

    engine::FieldList fields;
    button.Reflect(fields);
    // Guards the indexing below: the kind has to be the button's one reflected field.
    ASSERT_EQ(fields.entries.size(), 1u);
    // Sets the kind through its reflected type, by number. Value 5 is NotificationError, which the
    // table above pairs with "Haptic notification 2".
    fields.entries[0].field.type->setEnum(fields.entries[0].field.value, 5);
    log.clear();
    button.OnPointerClick({});
    EXPECT_EQ(log, (std::vector<std::string>{"Haptic notification 2"}));
}

}  // namespace
