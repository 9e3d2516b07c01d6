/*
 * Exercises TweenManager without a world: the tests play the part of the frame loop and hand it
 * scaled and real time themselves. Values live in local variables that tweens read through getters
 * and write through setters, and the checks compare them with results worked out by hand after
 * chosen amounts of time. Besides values, loops, paths and easings, the tests cover changes made
 * from inside callbacks, the life of handles and captured objects, and the warnings for bad
 * arguments.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

class TweenManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The message arrives as a view, so it is copied into a string that can be read after the
        // call.
        tweens.SetWarningSink([this](std::string_view m) { warnings.emplace_back(m); });
    }
    // One frame of `dt` real seconds at the given time scale.
    void Frame(float dt, float timeScale = 1) {
        // Update takes the scaled time first and the real time second. With timeScale 0 a tween on
        // scaled time gets 0 s while an unscaled one still gets dt.
        tweens.Update(UpdateType::Normal, dt * timeScale, dt);
    }
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // Getter and setter hold a reference to the caller's float, so it must outlive the tween or
    // the tween must be ended first.
    Tween FloatTo(float& value, float end, float duration) {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end,
                         duration);
    }

    TweenManager tweens;
    std::vector<std::string> warnings;
};

TEST_F(TweenManagerTest, StartsFromTheValueReadWhenTheDelayEndsWithTheDefaultEase) {
    float value = 10;
    // No ease is set, so the default one shows: a quarter into the move from 2 to 6 it gives 2 + 4
    // * 0.4375 = 3.75.
    Tween tween = FloatTo(value, 6, 1).SetDelay(0.5f);
    Frame(0.25f);
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(tween.IsPlaying());
    value = 2;    // changed during the delay: the tween starts from here
    Frame(0.5f);  // 0.25 s into the tween
    EXPECT_FLOAT_EQ(value, 2 + 4 * (1 - 0.75f * 0.75f));  // out-quad: 1 - (1 - t)^2
    Frame(0.75f);
    // The comparison is exact: the last step must land on the end value itself, not near it.
    EXPECT_EQ(value, 6);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(TweenManagerTest, EveryValueTypeReachesItsEndThroughItsSetter) {
    Vec2 v2{0, 0};
    Vec3 v3{1, 1, 1};
    Vec4 v4{0, 0, 0, 0};
    Color color = Color::Black();
    Quat rotation = kIdentity;
    // A linear ease makes the value at half time the midpoint of start and end, for example {1, 1,
    // 1} to {3, 5, -1} gives {2, 3, 0}.
    auto linear = [&](Tween t) { t.SetEase(Ease::Linear); };
    linear(tweens.To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, -4}, 1));
    linear(tweens.To([&] { return v3; }, [&](const Vec3& v) { v3 = v; }, Vec3{3, 5, -1}, 1));
    linear(tweens.To([&] { return v4; }, [&](Vec4 v) { v4 = v; }, Vec4{4, 4, 4, 4}, 1));
    linear(tweens.To([&] { return color; }, [&](Color c) { color = c; }, Color::White(), 1));
    linear(tweens.To([&] { return rotation; }, [&](Quat q) { rotation = q; },
                     AngleAxis(90, vec3::Up), 1));
    // Setters with more captures than the update's record holds go through the cold data, and
    // beyond that to the heap; they work the same.
    float wide = 0, huge = 0;
    // Captured by reference only to make the setter bigger; v * 1 * 2 / 2 leaves v as it is.
    const float a = 1, b = 2;
    // Captured by value, so the setter carries all eight floats; they are zero and do not change
    // the result.
    const std::array<float, 8> padding{};
    linear(tweens.To([&] { return wide; }, [&wide, &a, &b](float v) { wide = v * a * b / 2; }, 4.0f,
                     1));
    linear(tweens.To([&] { return huge; }, [&huge, padding](float v) { huge = v + padding[0]; },
                     4.0f, 1));
    Frame(0.5f);
    EXPECT_FLOAT_EQ(wide, 2);
    EXPECT_FLOAT_EQ(huge, 2);
    EXPECT_EQ(v2, Vec2(1, -2));
    EXPECT_EQ(v3, Vec3(2, 3, 0));
    EXPECT_EQ(v4, Vec4(2, 2, 2, 2));
    EXPECT_EQ(color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_NEAR(Angle(rotation, AngleAxis(45, vec3::Up)), 0, 0.05f);  // slerped halfway
    Frame(0.5f);
    EXPECT_NEAR(Angle(rotation, AngleAxis(90, vec3::Up)), 0, 0.05f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, LoopsRestartReverseOrAddTheChange) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        std::vector<std::pair<float, float>> timeAndValue;
        bool activeAfter;
    };
    // Each pass lasts 1 s and covers 10. At 1.25 s restart is at 2.5 again, yoyo is on its way
    // back at 7.5, and incremental has kept the first 10 and stands at 12.5. Two yoyo passes end
    // at 0, where they began, while three incremental ones end at 30.
    const std::vector<Case> cases = {
        {"restart", LoopType::Restart, 3, {{1.25f, 2.5f}, {2.5f, 5}, {3, 10}}, false},
        {"yoyo", LoopType::Yoyo, 2, {{0.5f, 5}, {1.25f, 7.5f}, {2, 0}}, false},
        {"yoyo endless", LoopType::Yoyo, -1, {{2.25f, 2.5f}, {3.25f, 7.5f}}, true},
        {"incremental", LoopType::Incremental, 3, {{1.25f, 12.5f}, {2.5f, 25}, {3, 30}}, false},
    };
    for (const Case& c : cases) {
        float value = 0;
        Tween tween = FloatTo(value, 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        float now = 0;
        for (const auto& [time, expected] : c.timeAndValue) {
            // The margin keeps a rounding error in the summed time from adding one frame too many.
            while (now < time - 1e-4f) {
                Frame(0.25f);
                now += 0.25f;
            }
            EXPECT_NEAR(value, expected, 1e-4f) << c.name << " at " << time;
        }
        EXPECT_EQ(tween.IsActive(), c.activeAfter) << c.name;
        // The endless case is still running here, and its setter refers to a float that goes away
        // with this pass of the loop.
        tween.Kill();
    }
}

TEST_F(TweenManagerTest, EveryEasingFollowsItsCurveFrameAfterFrame) {
    // All in one list, so that frames switch between runs of different easings and kinds.
    struct Row {
        float scalar = 2;
        Vec3 vector{1, 2, 3};
        float yoyo = 0;
        float unscaled = 0;
    };
    // Sized once, before any tween starts: the getters and setters below keep references to the
    // rows, which a growing vector would leave dangling.
    std::vector<Row> rows(kEaseCount);
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        Row& r = rows[i];
        FloatTo(r.scalar, 6, 1).SetEase(ease);
        tweens
            .To([&r] { return r.vector; }, [&r](const Vec3& v) { r.vector = v; }, Vec3{5, -2, 3}, 1)
            .SetEase(ease);
        // Each pass takes half a second, so after 0.25 s the yoyo is already at t = 0.5 while the
        // one-second tweens are at 0.25.
        FloatTo(r.yoyo, 1, 0.5f).SetEase(ease).SetLoops(2, LoopType::Yoyo);
        FloatTo(r.unscaled, 1, 1).SetEase(ease).SetUpdate(true);
    }
    // Takes the curve position expected for each kind of tween and compares every easing with
    // Evaluate. A negative yoyoT leaves the yoyo out of that check.
    const auto expectAt = [&](float t, float yoyoT, float unscaledT, const char* when) {
        for (int i = 0; i < kEaseCount; ++i) {
            const auto ease = static_cast<Ease>(i);
            const Row& r = rows[i];
            const float e = Evaluate(ease, t);
            EXPECT_FLOAT_EQ(r.scalar, 2 + 4 * e) << EaseName(ease) << " " << when;
            EXPECT_FLOAT_EQ(r.vector.x, 1 + 4 * e) << EaseName(ease) << " " << when;
            EXPECT_FLOAT_EQ(r.vector.y, 2 - 4 * e) << EaseName(ease) << " " << when;
            // Start and end are both 3 in z, so no easing may move it, not even one that
            // overshoots.
            EXPECT_FLOAT_EQ(r.vector.z, 3) << EaseName(ease) << " " << when;
            if (yoyoT >= 0) {
                EXPECT_FLOAT_EQ(r.yoyo, Evaluate(ease, yoyoT)) << EaseName(ease) << " " << when;
            }
            EXPECT_FLOAT_EQ(r.unscaled, Evaluate(ease, unscaledT)) << EaseName(ease) << " " << when;
        }
    };
    Frame(0.25f);  // every tween begins
    expectAt(0.25f, 0.5f, 0.25f, "at the start");
    Frame(0.25f);  // the yoyo turns
    expectAt(0.5f, -1, 0.5f, "mid-pass");
    Frame(0.125f, 0);  // time stopped: only the unscaled ones move
    expectAt(0.5f, 1, 0.625f, "with time stopped");
    // The yoyo is now 0.125 s into its half-second return, a quarter of the way back, so t is
    // 0.75. The scaled tweens are at 0.625 s and the unscaled ones at 0.75 s, as they alone moved
    // in the stopped frame.
    Frame(0.125f);
    expectAt(0.625f, 0.75f, 0.75f, "on the way back");
}

TEST_F(TweenManagerTest, IncrementalEulerLoopsKeepTurning) {
    Quat rotation = kIdentity;
    tweens.ToEuler([&] { return rotation; }, [&](Quat q) { rotation = q; }, Vec3{0, 10, 0}, 0.8f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // Each pass must start where the last one ended. If passes began again at 0, the half pass
    // left over would give a yaw of 5 degrees, not 125.
    Frames(50, 0.2f);  // 10 s: 12.5 passes of 10 degrees
    EXPECT_NEAR(Angle(rotation, Euler(0, 125, 0)), 0, 0.05f);
}

TEST_F(TweenManagerTest, EulerTargetsTurnTheShortOrTheLiteralWay) {
    struct Case {
        RotateMode mode;
        float yawAtHalf;
    };
    // From 350 to 10 the short way is 20 degrees forward, through 0 at half time. The literal way
    // runs through the numbers themselves, 340 degrees back, and is at 180 halfway. Both end at
    // the same rotation.
    for (const Case& c : {Case{RotateMode::Shortest, 0}, Case{RotateMode::Literal, 180}}) {
        Quat rotation = Euler(0, 350, 0);
        tweens
            .ToEuler([&] { return rotation; }, [&](Quat q) { rotation = q; }, Vec3{0, 10, 0}, 1,
                     c.mode)
            .SetEase(Ease::Linear);
        Frame(0.5f);
        EXPECT_NEAR(Angle(rotation, Euler(0, c.yawAtHalf, 0)), 0, 0.05f)
            << static_cast<int>(c.mode);
        Frame(0.5f);
        EXPECT_NEAR(Angle(rotation, Euler(0, 10, 0)), 0, 0.05f);
    }
}

TEST_F(TweenManagerTest, PathsRunThroughEveryWaypointAtConstantSpeed) {
    Vec3 position{0, 0, 0};
    // Segments of 3 (up), 4 (forward) and 2 (right): one unit per second over 9 s.
    const std::vector<Vec3> waypoints = {{0, 3, 0}, {0, 3, 4}, {2, 3, 4}};
    Tween tween =
        tweens.ToPath([&] { return position; }, [&](Vec3 p) { position = p; }, waypoints, 9)
            .SetEase(Ease::Linear);
    // At unit speed the time is the distance covered: after 5 s, 3 units went up and 2 forward,
    // and after 8 s the path is 1 unit into its last segment.
    const std::vector<std::pair<float, Vec3>> expected = {
        {1.5f, {0, 1.5f, 0}}, {5, {0, 3, 2}}, {8, {1, 3, 4}}, {9, {2, 3, 4}}};
    float now = 0;
    for (const auto& [time, at] : expected) {
        // Steps of 1.5, 3.5, 3 and 1 s make single frames jump across a waypoint, for example from
        // 1.5 to 5 over the corner at 3.
        Frame(time - now);
        now = time;
        EXPECT_NEAR(Distance(position, at), 0, 1e-4f) << "at " << time;
    }
    EXPECT_FALSE(tween.IsActive());

    // Relative and back and forth: the waypoints count from where it starts.
    position = {10, 0, 0};
    const std::vector<Vec3> step = {{0, 0, 2}};
    // Being relative, the waypoint {0, 0, 2} means {10, 0, 2} here.
    tweens.ToPath([&] { return position; }, [&](Vec3 p) { position = p; }, step, 1)
        .SetEase(Ease::Linear)
        .SetRelative()
        .SetLoops(-1, LoopType::Yoyo);
    // One pass forward and half a pass back, which leaves z at 1.
    Frame(1.5f);
    EXPECT_NEAR(Distance(position, Vec3(10, 0, 1)), 0, 1e-4f);
}

TEST_F(TweenManagerTest, KillLeavesTheValueAndCompleteJumpsToTheEndAtOnce) {
    struct Case {
        bool complete;
        float value;
        std::vector<std::string> calls;
    };
    // A plain kill at half time keeps 5. With complete set, the value is that of the end of all
    // loops: three yoyo passes go 0, 10, 0, 10. OnComplete then comes before OnKill.
    for (const Case& c : {Case{false, 5, {"kill"}}, Case{true, 10, {"complete", "kill"}}}) {
        float value = 0;
        std::vector<std::string> calls;
        Tween tween = FloatTo(value, 10, 1)
                          .SetEase(Ease::Linear)
                          .SetLoops(3, LoopType::Yoyo)
                          .OnComplete([&] { calls.push_back("complete"); })
                          .OnKill([&] { calls.push_back("kill"); });
        Frame(0.5f);
        tween.Kill(c.complete);
        EXPECT_FLOAT_EQ(value, c.value) << c.complete;  // the end of the third pass, forwards
        EXPECT_EQ(calls, c.calls) << c.complete;
        EXPECT_FALSE(tween.IsActive());
        // A further frame must neither move the value nor call a hook a second time.
        Frame(0.5f);
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(TweenManagerTest, KillAllEndsOnlyTheTweensOfOneTarget) {
    Object crate("Crate"), other("Other");
    float a = 0, b = 0, c = 0;
    int completed = 0;
    FloatTo(a, 1, 1).SetTarget(&crate).OnComplete([&] { ++completed; });
    FloatTo(b, 1, 1).SetTarget(&crate).SetDelay(5).OnComplete([&] { ++completed; });
    Tween untouched = FloatTo(c, 1, 1).SetTarget(&other);
    Frame(0.5f);
    EXPECT_TRUE(tweens.IsTweening(crate));
    // The count includes the tween still waiting in its delay, as it belongs to the target just
    // like the running one.
    EXPECT_EQ(tweens.KillAll(crate, true), 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);  // completed before its delay ran out
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(tweens.IsTweening(crate));
    EXPECT_TRUE(untouched.IsActive());
    // Ended tweens are not counted again, so a second call finds none.
    EXPECT_EQ(tweens.KillAll(crate), 0);
}

TEST_F(TweenManagerTest, UnscaledTweensAndCallsRunWhileTimeIsStopped) {
    float scaled = 0, unscaled = 0;
    bool scaledCall = false, unscaledCall = false;
    FloatTo(scaled, 1, 1).SetEase(Ease::Linear);
    FloatTo(unscaled, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    tweens.DelayedCall(0.3f, [&] { scaledCall = true; });
    // The last argument puts the call on real time, so its 0.3 s pass even while the scaled time
    // stands still.
    tweens.DelayedCall(
        0.3f, [&] { unscaledCall = true; }, true);
    Frame(0.5f, 0);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    EXPECT_FALSE(scaledCall);
    EXPECT_TRUE(unscaledCall);
    Frame(0.5f, 1);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_TRUE(scaledCall);
}

TEST_F(TweenManagerTest, TweensThatEndInOneFrameCompleteInTheOrderTheyStarted) {
    std::vector<char> order;
    float a = 0, b = 0, c = 0;
    FloatTo(a, 1, 0.3f).OnComplete([&] { order.push_back('a'); });
    FloatTo(b, 1, 0.1f).OnComplete([&] { order.push_back('b'); });
    tweens.DelayedCall(0.05f, [&] { order.push_back('d'); });
    FloatTo(c, 1, 0.2f).OnComplete([&] { order.push_back('c'); });
    // All four are over within this one frame. By due time the order would be d, b, c, a; the
    // expected one is the order in which they were started.
    Frame(0.5f);
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'd', 'c'}));
}

TEST_F(TweenManagerTest, ADestroyedTargetEndsItsTweensSilently) {
    auto crate = std::make_unique<Object>("Crate");
    int sets = 0, hooks = 0;
    float value = 0;
    // The comma runs both parts, so sets counts the setter calls.
    Tween tween = tweens.To([&] { return value; }, [&](float v) { value = v, ++sets; }, 1.0f, 1)
                      .SetTarget(crate.get())
                      .OnUpdate([&] { ++hooks; })
                      .OnComplete([&] { ++hooks; })
                      .OnKill([&] { ++hooks; });
    tweens.DelayedCall(0.2f, [&] { ++hooks; }).SetTarget(crate.get());
    // The first frame moves the tween once and calls OnUpdate once. The delayed call is not due
    // before 0.2 s, so hooks is 1.
    Frame(0.1f);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(hooks, 1);
    // Nothing kills the tweens by hand; the target's destruction alone must stop them. From here
    // on neither the setter nor a hook may run, OnKill included.
    crate.reset();
    Frame(0.1f);
    // Long enough to pass both the delayed call's time and the end of the tween, had they still
    // been alive.
    Frame(1);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(hooks, 1);
    EXPECT_FALSE(tween.IsActive());
    tween.Kill(true);  // a no-op on an ended tween
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, AnOldHandleNeverReachesTheTweenThatReusedItsSlot) {
    float a = 0, b = 0;
    Tween first = FloatTo(a, 1, 0.1f);
    Frame(0.2f);
    EXPECT_FALSE(first.IsActive());
    bool completed = false;
    // Started once the first tween is over, so that it can take over the freed slot the old handle
    // still refers to.
    Tween second = FloatTo(b, 1, 1).OnComplete([&] { completed = true; });
    first.Kill(true);
    // Had any of these reached the second tween, the delay or the pause would keep b at 0 and
    // OnComplete would never come within the next second.
    first.SetLoops(-1).SetDelay(3).Pause();
    first.OnComplete([] { FAIL() << "a stale handle replaced a callback"; });
    Frame(0.5f);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_GT(b, 0);
    Frame(0.5f);
    EXPECT_TRUE(completed);

    // A handle that outlives its manager reads as ended.
    Tween orphan;
    {
        // The manager lives only in this block while the handle is declared outside it, so the
        // last calls through the handle come after the manager is destroyed.
        TweenManager local;
        orphan = local.DelayedCall(1, [] {});
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill();
}

TEST_F(TweenManagerTest, CallbacksMayStartAndKillTweensDuringTheUpdate) {
    float a = 0, b = 0, c = 0;
    // Declared before the callbacks that capture them by reference and assigned before the first
    // frame that runs those callbacks.
    Tween later;
    Tween chained;
    int selfUpdates = 0;
    bool selfKilled = false;
    // Started first: starts a new tween when it ends, which first moves in the next update.
    FloatTo(a, 1, 0.1f).OnComplete([&] { chained = FloatTo(b, 1, 1).SetEase(Ease::Linear); });
    // Kills itself from its first update and, in passing, a tween further down the list.
    Tween self = FloatTo(c, 1, 1);
    // Runs while the manager is in the middle of its update. The later tween has not had its turn
    // yet, so killing it here must keep its value at 0 in this very frame.
    self.OnUpdate([&] {
        ++selfUpdates;
        later.Kill();
        self.Kill();
    });
    self.OnKill([&] { selfKilled = true; });
    float untouched = 0;
    later = FloatTo(untouched, 1, 1);
    Frame(0.2f);
    EXPECT_TRUE(chained.IsActive());
    // The new tween takes nothing from the frame it was born in. That is why the next 0.5 s bring
    // it to exactly 0.5.
    EXPECT_EQ(b, 0);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_TRUE(selfKilled);
    EXPECT_EQ(untouched, 0);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(selfUpdates, 1);
}

TEST_F(TweenManagerTest, ASetterMayGrowThePoolWhileTheUpdateWalksItsList) {
    // More tweens than one chunk of the pool holds, started mid-walk from a setter: the list
    // being walked must stay where it is.
    float first = 0, grower = 0, last = 0;
    // Has its full size from the start, so the references that FloatTo captures stay valid.
    std::vector<float> started(1500, 0);
    bool grown = false;
    FloatTo(first, 1, 1).SetEase(Ease::Linear);
    auto grow = [&] {
        for (float& s : started) FloatTo(s, 1, 1).SetEase(Ease::Linear);
    };
    tweens
        .To([&] { return grower; },
            [&](float v) {
                grower = v;
                // exchange returns the old flag, so only the first call of the setter starts the
                // 1500 tweens.
                if (!std::exchange(grown, true)) grow();
            },
            1.0f, 1)
        .SetEase(Ease::Linear);
    FloatTo(last, 1, 1).SetEase(Ease::Linear);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(first, 0.5f);
    EXPECT_FLOAT_EQ(grower, 0.5f);
    EXPECT_FLOAT_EQ(last, 0.5f);
    // The three tweens made at the outset plus the 1500 from the setter.
    EXPECT_EQ(tweens.ActiveCount(), 3 + started.size());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(first, 0.75f);
    EXPECT_FLOAT_EQ(last, 0.75f);
    // The new tweens have run for the second frame only; 0.75 here would mean that they also took
    // part in the walk that created them.
    EXPECT_FLOAT_EQ(started.front(), 0.25f);
    EXPECT_FLOAT_EQ(started.back(), 0.25f);
}

TEST_F(TweenManagerTest, ASetterMayPauseMoveOrEndTheTweensAfterItInOneFrame) {
    // Five alike tweens; on its second frame the second one's setter pauses the third, moves
    // the fourth to the late phase, kills the fifth and then itself.
    struct Scene {
        float values[5] = {};
        Tween tweens[5];
        int calls = 0;
    } scene;
    // The setter captures this one pointer and reaches all values, handles and the counter through
    // it.
    Scene* s = &scene;
    for (int i = 0; i < 5; ++i) {
        float* value = &scene.values[i];
        if (i != 1) {
            scene.tweens[i] = FloatTo(*value, 1, 1).SetEase(Ease::Linear);
            continue;
        }
        scene.tweens[i] = tweens
                              .To([value] { return *value; },
                                  [s](float v) {
                                      s->values[1] = v;
                                      // The first call only writes the value and counts; the
                                      // changes wait for the second frame, when all five tweens
                                      // are already moving.
                                      if (++s->calls != 2) return;
                                      s->tweens[2].Pause();
                                      s->tweens[3].SetUpdate(UpdateType::Late);
                                      s->tweens[4].Kill();
                                      // The value was written above, so the tween keeps the 0.5 of
                                      // this frame when it ends itself.
                                      s->tweens[1].Kill();
                                  },
                                  1.0f, 1)
                              .SetEase(Ease::Linear);
    }
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(scene.calls, 2);
    EXPECT_FLOAT_EQ(scene.values[0], 0.5f);
    EXPECT_FLOAT_EQ(scene.values[1], 0.5f);
    // These three come after the acting tween in the list, so its changes must take effect within
    // the same walk: they keep the 0.25 of the first frame.
    EXPECT_FLOAT_EQ(scene.values[2], 0.25f);
    EXPECT_FLOAT_EQ(scene.values[3], 0.25f);
    EXPECT_FLOAT_EQ(scene.values[4], 0.25f);
    EXPECT_FALSE(scene.tweens[1].IsActive());
    EXPECT_FALSE(scene.tweens[4].IsActive());
    EXPECT_TRUE(scene.tweens[2].IsActive());
    EXPECT_FALSE(scene.tweens[2].IsPlaying());
    // The first, the paused third and the moved fourth; a paused tween still counts as active.
    EXPECT_EQ(tweens.ActiveCount(), 3u);
    // The tween moved to the late phase goes on from 0.25 and gets its time from this call alone.
    // The normal frame after it leaves it at 0.5.
    tweens.Update(UpdateType::Late, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(scene.values[3], 0.5f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(scene.values[0], 0.75f);
    EXPECT_FLOAT_EQ(scene.values[2], 0.25f);
    EXPECT_FLOAT_EQ(scene.values[3], 0.5f);
    // The paused tween goes on from where it stopped, 0.25, without catching up on the missed
    // time. In the same frame the first tween reaches 1 and ends, which leaves two.
    scene.tweens[2].Play();
    Frame(0.25f);
    EXPECT_EQ(scene.values[0], 1);
    EXPECT_FLOAT_EQ(scene.values[2], 0.5f);
    EXPECT_EQ(scene.calls, 2);
    EXPECT_EQ(tweens.ActiveCount(), 2u);
}

TEST_F(TweenManagerTest, SettersAreDestroyedWhenTheirTweenEndsOrTheManagerGoes) {
    // Setters that own their target: one that fits the update's record, one that goes to the
    // cold data.
    auto small = std::make_shared<float>(0);
    auto wide = std::make_shared<float>(0);
    auto kept = std::make_shared<float>(0);
    const float one = 1;
    {
        // Declared in an inner scope so that its destructor runs before the last check, with one
        // tween still running.
        TweenManager local;
        Tween a = local.To([small] { return *small; }, [small](float v) { *small = v; }, 1.0f, 1);
        // The extra reference makes this setter larger than the one before.
        Tween b =
            local.To([wide] { return *wide; }, [wide, &one](float v) { *wide = v * one; }, 1.0f, 1);
        local.To([kept] { return *kept; }, [kept](float v) { *kept = v; }, 1.0f, 1)
            .SetEase(Ease::Linear);
        EXPECT_EQ(small.use_count(), 3);  // ours, the getter's and the setter's
        EXPECT_EQ(wide.use_count(), 3);
        local.Update(UpdateType::Normal, 0.5f, 0.5f);
        a.Kill();
        b.Kill();
        local.Update(UpdateType::Normal, 0.25f, 0.25f);  // frees the killed ones
        EXPECT_EQ(small.use_count(), 1);
        EXPECT_EQ(wide.use_count(), 1);
        // This tween is still running at 0.75 s, so its getter and setter each hold a share until
        // the manager is destroyed.
        EXPECT_EQ(kept.use_count(), 3);
        EXPECT_FLOAT_EQ(*kept, 0.75f);
    }
    EXPECT_EQ(kept.use_count(), 1);
}

TEST_F(TweenManagerTest, LateTweensMoveOnlyInTheLateUpdate) {
    float normal = 0, late = 0;
    FloatTo(normal, 1, 1).SetEase(Ease::Linear);
    FloatTo(late, 1, 1).SetEase(Ease::Linear).SetUpdate(UpdateType::Late);
    // Each call passes time to its own phase only, so the late tween misses nothing and gains
    // nothing here.
    tweens.Update(UpdateType::Normal, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(normal, 0.5f);
    EXPECT_EQ(late, 0);
    tweens.Update(UpdateType::Late, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(normal, 0.5f);
    EXPECT_FLOAT_EQ(late, 0.5f);
}

TEST_F(TweenManagerTest, VirtualFloatsRelativeEndsAndPauses) {
    std::vector<float> seen;
    // Has no getter: the start value is given, and only the setter sees the numbers.
    tweens.VirtualFloat(0, 1, 1, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    float value = 3;
    // As a relative end, 2 is added to the start value 3, so the tween runs to 5 and is at 4
    // halfway.
    Tween relative = FloatTo(value, 2, 1).SetRelative().SetEase(Ease::Linear);
    Frame(0.5f);
    relative.Pause();
    EXPECT_FALSE(relative.IsPlaying());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 4);
    relative.Play();
    // The virtual float would now be at 1.25 s and must stop at 1. The resumed tween uses these
    // 0.5 s for its second half, as the paused frame did not count.
    Frame(0.5f);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.75f, 1}));
}

TEST_F(TweenManagerTest, BadArgumentsAreReportedAndReplacedBySafeValues) {
    float value = 1;
    struct Case {
        std::function<Tween()> start;
        const char* message;
        float valueAfter;
    };
    // Each case gives the call, a part of its warning and the value after 1 s. With a duration of
    // -1 the value still arrives at 4, while an end that is not a number, or a missing getter,
    // leaves it at 1.
    const std::vector<Case> cases = {
        {[&] { return FloatTo(value, 4, -1); }, "TweenManager::To: duration -1", 4},
        {[&] { return FloatTo(value, std::nanf(""), 1); }, "not a finite number", 1},
        {[&] { return FloatTo(value, 2, 1).SetDelay(-2).SetEase(Ease::Linear); },
         "Tween::SetDelay: delay -2", 2},
        {[&] { return FloatTo(value, 2, 1).SetLoops(-5); }, "loop count -5", 2},
        {[&] {
             return tweens.To(
                 std::function<float()>{}, [&](float v) { value = v; }, 9.0f, 1);
         },
         "no getter or no setter", 1},
        {[&] { return tweens.DelayedCall(1, nullptr); }, "no callback", 1},
    };
    for (const Case& c : cases) {
        value = 1;
        // Cleared so that the count below is this case's own: exactly one warning, with none added
        // by the two frames.
        warnings.clear();
        Tween tween = c.start();
        Frame(0.5f);
        Frame(0.5f);
        ASSERT_EQ(warnings.size(), 1u) << c.message;
        EXPECT_NE(warnings[0].find(c.message), std::string::npos) << warnings[0];
        EXPECT_FLOAT_EQ(value, c.valueAfter) << c.message;
        // Ends whatever might still run before the next case reuses the same float.
        tween.Kill();
    }
}

}  // namespace
}  // namespace engine
