/*
 * Tests coroutines that run across frames, started either on a component or on the world's own
 * runner. A routine runs at once up to its first co_await, and Frames then resumes it when its
 * wait is over. Most tests record steps in a vector or a counter and compare them after a known
 * number of frames. The others look at how routines end: by Stop, with their owner, or through an
 * exception.
 */
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Host : public Component {
    ENGINE_COMPONENT(Host)
};

class Routines : public enginetest::WorldFixture {
protected:
    std::vector<std::string> trace;
    Routine Steps() {
        trace.push_back("begin");
        co_await WaitFrame{};
        trace.push_back("frame " + std::to_string(world.GetTime().FrameCount()));
        co_await WaitEndOfFrame{};
        trace.push_back("end of frame " + std::to_string(world.GetTime().FrameCount()));
        co_await WaitSeconds{0.1f};
        trace.push_back("after 0.1s at frame " + std::to_string(world.GetTime().FrameCount()));
    }
    // Counts before it waits, so the total is one for the start plus one for each frame it is
    // resumed in. The counter is held by reference and must outlive the routine.
    Routine Counter(int& ticks) {
        for (;;) {
            ++ticks;
            co_await WaitFrame{};
        }
    }
};

TEST_F(Routines, WaitsForFramesEndsOfFramesAndSeconds) {
    SceneObject& o = Make("o");
    Host& host = o.AddComponent<Host>();
    RoutineHandle h = host.StartRoutine(Steps());
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"})) << "runs at once to its first wait";
    Frames(1);
    // Eight frames have now run. The wait of 0.1 s began at the end of frame 1 and is over in
    // frame 7, so the routine has finished and its handle no longer counts as running.
    Frames(7);
    EXPECT_EQ(trace, (std::vector<std::string>{"begin", "frame 1", "end of frame 1",
                                               "after 0.1s at frame 7"}));
    EXPECT_FALSE(world.Routines().IsRunning(h));
}

TEST_F(Routines, ScaledWaitsStopWithTimeButRealWaitsGoOn) {
    bool scaled = false, real = false;
    auto wait = [](bool& done, bool unscaled) -> Routine {
        if (unscaled)
            co_await WaitRealSeconds{0.5f};
        else
            co_await WaitSeconds{0.5f};
        done = true;
    };
    world.Routines().Start(wait(scaled, false));
    world.Routines().Start(wait(real, true));
    // Set after both routines have begun waiting. Scaled time then stands still, and only the wait
    // on real time can finish.
    world.GetTime().SetTimeScale(0);
    Frames(40);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
}

TEST_F(Routines, WaitUntilResumesWhenTheConditionHolds) {
    bool open = false, passed = false;
    // A lambda coroutine reads its captures through the closure object, so the closure is kept in
    // a named local that lives until the routine is done.
    auto gate = [&]() -> Routine {
        co_await WaitUntil{[&] { return open; }};
        passed = true;
    };
    world.Routines().Start(gate());
    Frames(3);
    EXPECT_FALSE(passed);
    open = true;
    Frames(1);
    EXPECT_TRUE(passed);
}

TEST_F(Routines, StopWithTheirOwnerButNotWithoutOne) {
    int owned = 0, ownerless = 0;
    SceneObject& o = Make("o");
    o.AddComponent<Host>().StartRoutine(Counter(owned));
    RoutineHandle free = world.Routines().Start(Counter(ownerless));
    Frames(2);
    // One count at the start and one for each of the two frames.
    EXPECT_EQ(owned, 3);
    o.SetActive(false);
    Frames(2);
    EXPECT_EQ(owned, 3) << "deactivation stops the owner's routines";
    o.SetActive(true);
    Frames(2);
    EXPECT_EQ(owned, 3) << "and they do not come back";
    world.Destroy(&o);
    Frames(2);
    // One at the start plus four times two frames: it ran on through the owner's deactivation and
    // destruction.
    EXPECT_EQ(ownerless, 9) << "the ownerless runner outlives any object";
    EXPECT_TRUE(world.Routines().Stop(free));
    Frames(1);
    EXPECT_EQ(ownerless, 9);
    EXPECT_FALSE(world.Routines().Stop(free)) << "a stale handle is harmless";
}

TEST_F(Routines, DestroyedOwnerEndsTheRoutine) {
    int ticks = 0;
    SceneObject& o = Make("o");
    o.AddComponent<Host>().StartRoutine(Counter(ticks));
    world.DestroyImmediate(&o);
    Frames(3);
    // The single count comes from the start itself; no frame resumed the routine after its owner
    // was gone.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(Routines, AwaitingARoutineRunsItFirst) {
    std::vector<int> order;
    auto inner = [&]() -> Routine {
        order.push_back(2);
        co_await WaitFrame{};
        order.push_back(3);
    };
    auto outer = [&]() -> Routine {
        order.push_back(1);
        co_await inner();
        order.push_back(4);
        co_await WaitFrame{};
        order.push_back(5);
    };
    world.Routines().Start(outer());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Frames(1);
    // When the inner routine ends, the outer one goes on in the same frame, so 3 and 4 arrive
    // together.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Routines, ARoutineCanStopItself) {
    int steps = 0;
    RoutineHandle self;
    auto r = [&]() -> Routine {
        for (;;) {
            // The first step runs inside Start, before self has been assigned, so the routine
            // stops itself on the second. It still runs on to the co_await below but is not
            // resumed from there.
            if (++steps == 2) world.Routines().Stop(self);
            co_await WaitFrame{};
        }
    };
    self = world.Routines().Start(r());
    Frames(5);
    EXPECT_EQ(steps, 2);
}

TEST_F(Routines, AThrowingRoutineIsLoggedAndEnds) {
    auto bad = []() -> Routine {
        co_await WaitFrame{};
        throw std::runtime_error("boom");
    };
    world.Log().SetStderrLevel(LogType::Exception);
    world.Log().SetStderrLevel(static_cast<LogType>(99));
    world.Routines().Start(bad());
    Frames(2);
    // The exception is caught and logged once, so it does not escape from Frames.
    EXPECT_EQ(world.Log().Count(LogType::Exception), 1u);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

}  // namespace
