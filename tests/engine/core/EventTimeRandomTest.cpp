/*
 * Tests the event, frame clock, random source and platform log on their own, without a world. The
 * clock tests drive it the way a frame loop would: BeginFrame, then NextFixedStep until it returns
 * false, then EndFixedSteps. The log tests follow a message through both of its outputs, the
 * OnMessage event and the log file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <numeric>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

TEST(Events, ListenersRunInOrderOnASnapshot) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference; the real id arrives
    // from the second Add, before anything is raised.
    Event<int>::Id second = 0;
    e.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
        e.Remove(second);
    });
    second = e.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}))
        << "added during a raise: next time; removed during it: still called this time";
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
    EXPECT_FALSE(e.Remove(second));
    Event<> none;
    none.Raise();  // nobody listening
    EXPECT_EQ(none.Count(), 0u);
}

TEST(FrameTime, FixedStepsFollowScaledTime) {
    struct Case {
        float scale;
        float delta;
        int frames;
        int expectedSteps;
    };
    // Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s, or 25 at half speed.
    // The last case passes a whole second in one frame but gets 16 steps instead of 50, because
    // BeginFrame clamps the delta first.
    for (const Case& c : {Case{1, 1 / 60.0f, 60, 50}, Case{0, 1 / 60.0f, 60, 0},
                          Case{0.5f, 1 / 60.0f, 60, 25}, Case{1, 1.0f, 1, 16}}) {
        Time t;
        t.SetTimeScale(c.scale);
        int steps = 0;
        for (int f = 0; f < c.frames; ++f) {
            t.BeginFrame(c.delta);
            while (t.NextFixedStep()) ++steps;
            t.EndFixedSteps();
        }
        EXPECT_EQ(steps, c.expectedSteps) << "scale " << c.scale << " delta " << c.delta;
    }
}

TEST(FrameTime, StepsRestartedInAnyFrameFollowTheSamePattern) {
    // 60 frames a second over 50 steps: which frames step depends on the frame count, unless
    // restarted. Restarted, the next frame runs one step and the pattern is the same.
    std::vector<std::vector<int>> patterns;
    for (int before = 1; before < 9; ++before) {
        Time t;
        auto frame = [&t] {
            t.BeginFrame(1 / 60.0f);
            int steps = 0;
            while (t.NextFixedStep()) ++steps;
            t.EndFixedSteps();
            return steps;
        };
        for (int f = 0; f < before; ++f) frame();
        t.RestartFixedSteps();
        std::vector<int> pattern;
        for (int f = 0; f < 12; ++f) pattern.push_back(frame());
        EXPECT_EQ(pattern.front(), 1) << "after " << before << " frames";
        patterns.push_back(pattern);
    }
    for (const auto& pattern : patterns) EXPECT_EQ(pattern, patterns.front());
    // Twelve frames of 1/60 s cover 0.2 s, which is 10 steps at 50 a second.
    EXPECT_EQ(std::accumulate(patterns.front().begin(), patterns.front().end(), 0), 10);
}

TEST(FrameTime, DeltaIsClampedAndScaled) {
    Time t;
    t.SetTimeScale(2);
    t.BeginFrame(5.0f);
    EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), Time::kMaximumDelta);
    // Scaling comes after the clamp, so the scaled delta may exceed kMaximumDelta.
    EXPECT_FLOAT_EQ(t.DeltaTime(), 2 * Time::kMaximumDelta);
    EXPECT_EQ(t.FrameCount(), 1u);
}

TEST(SharedRandom, SeededRunsRepeatAndStayInRange) {
    Random a(42), b(42);
    bool sawMin = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(3, 7);
        EXPECT_EQ(x, b.Range(3, 7));
        EXPECT_GE(x, 3);
        // The integer range excludes its upper bound, so 3 to 7 gives 3, 4, 5 or 6.
        EXPECT_LT(x, 7);
        sawMin |= x == 3;
        const float f = a.Range(-1.0f, 1.0f);
        // The result is dropped, but b must make the same draws as a or the two sequences would
        // drift apart on the next pass.
        b.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its minimum";
}

TEST(PlatformLogTest, SubscribersSeeMessagesUntilRemoved) {
    PlatformLog log;
    log.SetStderrLevel(static_cast<LogType>(99));
    std::vector<LogMessage> seen;
    auto id = log.OnMessage().Add([&](const LogMessage& m) { seen.push_back(m); });
    log.Warning("low fuel");
    log.OnMessage().Remove(id);
    log.Error("ignored");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "low fuel");
    EXPECT_EQ(seen[0].type, LogType::Warning);
    EXPECT_NE(seen[0].stackTrace.find("EventTimeRandomTest"), std::string::npos);
}

TEST(PlatformLogTest, WritesToItsFile) {
    // The process id keeps test runs going on at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("cranehouse-log-test-" + std::to_string(::getpid())) / "log.txt";
    std::filesystem::remove(file);
    {
        // The inner scope destroys the log, so the file is closed before it is read back.
        PlatformLog log;
        log.SetStderrLevel(static_cast<LogType>(99));
        ASSERT_TRUE(log.OpenFile(file));
        log.Info("hello file");
    }
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[info] hello file");
}

}  // namespace
