/*
 * Drives tweens on scene object transforms through a whole world rather than by calling the tween
 * manager directly. Each test starts tweens on a Transform, lets the fixture run frames of 0.25 s
 * and then compares the pose with the value linear time or the finished tween should give. The
 * manager is the one that belongs to the world, so the world's frames, time scale, object
 * destruction and log act on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

// Remembers the x its object had when its late tick ran.
class LateTickProbe : public Component {
    ENGINE_COMPONENT(LateTickProbe)
public:
    void OnLateTick() override { seenX.push_back(GetTransform().Position().x); }
    std::vector<float> seenX;
};

// Tweens::Of(world) can run in the member initializer because the base fixture, which holds the
// world, is constructed first.
class TransformTweensTest : public enginetest::WorldFixture {
protected:
    TweenManager& tweens = Tweens::Of(world);
};

TEST_F(TransformTweensTest, NormalTweensRunBeforeTheLateTicksAndLateOnesAfter) {
    struct Case {
        UpdateType type;
        float seenByLateTick;
    };
    // A linear move from 0 to 1 over 1 s stands at 0.25 after one frame. The late tick sees 0.25
    // if the tween ran before it, and still 0 if the tween runs after it.
    for (const Case& c : {Case{UpdateType::Normal, 0.25f}, Case{UpdateType::Late, 0}}) {
        SceneObject& crate = Make("Crate");
        auto& probe = crate.AddComponent<LateTickProbe>();
        TweenPosition(tweens, crate.GetTransform(), Axis::X, 1, 1)
            .SetEase(Ease::Linear)
            .SetUpdate(c.type);
        Frames(1, 0.25f);
        ASSERT_EQ(probe.seenX.size(), 1u);
        EXPECT_FLOAT_EQ(probe.seenX[0], c.seenByLateTick) << static_cast<int>(c.type);
        // Both cases end the frame at the same place; the update type changes only when within the
        // frame the move happens.
        EXPECT_FLOAT_EQ(crate.GetTransform().Position().x, 0.25f);
        world.DestroyImmediate(&crate);
    }
}

TEST_F(TransformTweensTest, UnscaledTweensMoveWhileTheTimeScaleIsZero) {
    SceneObject& a = Make("Scaled");
    SceneObject& b = Make("Unscaled");
    TweenPosition(tweens, a.GetTransform(), Axis::Y, 1, 1).SetEase(Ease::Linear);
    TweenPosition(tweens, b.GetTransform(), Axis::Y, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    // The scale is set after both tweens have started but before any frame, so a gets 0 s of the
    // next frame and b the full 0.25 s.
    world.GetTime().SetTimeScale(0);
    Frames(1, 0.25f);
    EXPECT_EQ(a.GetTransform().Position().y, 0);
    EXPECT_FLOAT_EQ(b.GetTransform().Position().y, 0.25f);
}

TEST_F(TransformTweensTest, ShortcutsMoveTheirPartOfThePose) {
    SceneObject& parent = Make("Parent");
    // The offset parent tells local space from world space: local {1, 2, 3} is world {11, 2, 3},
    // so a shortcut that wrote to the wrong space would miss by 10 in x.
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject& child = Make("Child", &parent.GetTransform());
    Transform& t = child.GetTransform();
    const std::vector<Vec3> waypoints = {{0, 0, 2}, {0, 2, 2}};
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<bool()> reached;
    };
    const std::vector<Case> cases = {
        {"world x and z side by side",
         [&] {
             // Two tweens drive the same position on different axes and end at different times.
             // Each must leave the other's axis alone, or x = 3 and z = -2 could not both hold at
             // the end.
             TweenPosition(tweens, t, Axis::X, 3, 1);
             TweenPosition(tweens, t, Axis::Z, -2, 0.5f);
         },
         [&] {
             return Distance(t.Position(), {3, 0, -2}) < 1e-4f;
         }},
        {"local position",
         [&] {
             TweenLocalPosition(tweens, t, {1, 2, 3}, 1);
         },
         [&] {
             return Distance(t.Position(), {11, 2, 3}) < 1e-4f;
         }},
        {"local y", [&] { TweenLocalPosition(tweens, t, Axis::Y, 5, 1); },
         [&] { return t.LocalPosition().y == 5 && t.Position().x == 10; }},
        {"world rotation",
         [&] {
             TweenRotation(tweens, t, {0, 90, 0}, 1);
         },
         [&] { return Angle(t.Rotation(), Euler(0, 90, 0)) < 0.05f; }},
        {"local rotation the literal way",
         [&] {
             TweenLocalRotation(tweens, t, {0, 270, 0}, 1, RotateMode::Literal);
         },
         [&] { return Angle(t.LocalRotation(), Euler(0, 270, 0)) < 0.05f; }},
        {"local scale", [&] { TweenLocalScale(tweens, t, Vec3(1.1f), 1); },
         [&] { return Distance(t.LocalScale(), Vec3(1.1f)) < 1e-6f; }},
        {"local path", [&] { TweenLocalAlongPath(tweens, t, waypoints, 1); },
         [&] {
             return Distance(t.Position(), {10, 2, 2}) < 1e-4f;
         }},
        {"world path", [&] { TweenAlongPath(tweens, t, waypoints, 1); },
         [&] {
             return Distance(t.Position(), {0, 2, 2}) < 1e-4f;
         }},
    };
    for (const Case& c : cases) {
        // Every case leaves the child in its end pose, so the pose is reset first. Local zero is
        // world {10, 0, 0} under this parent.
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(kIdentity);
        t.SetLocalScale(vec3::One);
        c.start();
        // Half a second is the middle of the 1 s tweens. In the first case z has arrived by now
        // but x has not, so the whole target still counts as not reached.
        Frames(2, 0.25f);
        EXPECT_FALSE(c.reached()) << c.name << " got there too soon";
        // Four frames of 0.25 s add up to exactly 1 s in binary floats, so the tweens end on this
        // last frame.
        Frames(2, 0.25f);
        EXPECT_TRUE(c.reached()) << c.name;
        EXPECT_FALSE(tweens.IsTweening(t)) << c.name;
    }
}

TEST_F(TransformTweensTest, ATransformsTweensStopWithItOrWhenKilledTogether) {
    SceneObject& doomed = Make("Doomed");
    SceneObject& kept = Make("Kept");
    SceneObject& other = Make("Other");
    int hooks = 0;
    // One counter serves both hooks, so a single call of either would show up in the check for 0
    // below.
    TweenPosition(tweens, doomed.GetTransform(), {1, 1, 1}, 1).OnComplete([&] { ++hooks; });
    TweenLocalScale(tweens, doomed.GetTransform(), vec3::Zero, 1).OnKill([&] { ++hooks; });
    TweenPosition(tweens, kept.GetTransform(), Axis::X, 1, 1);
    TweenLocalScale(tweens, kept.GetTransform(), vec3::Zero, 1);
    Tween survivor = TweenPosition(tweens, other.GetTransform(), Axis::X, 1, 3);
    Frames(1, 0.25f);
    // The shortcuts make the transform the target of their tweens, which is why KillAll finds both
    // the move and the scale without a SetTarget here.
    EXPECT_EQ(tweens.KillAll(kept.GetTransform()), 2);
    const Vec3 stopped = kept.GetTransform().Position();
    world.Destroy(&doomed);  // at the end of the next frame
    // With the first frame this makes 1.25 s: beyond the 1 s of the doomed and killed tweens, but
    // well within the survivor's 3 s.
    Frames(4, 0.25f);        // past the end of the doomed tweens
    EXPECT_EQ(hooks, 0);
    EXPECT_EQ(kept.GetTransform().Position(), stopped);
    EXPECT_TRUE(survivor.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TransformTweensTest, BadArgumentsReachTheWorldLog) {
    std::vector<std::string> warnings;
    // The listener has to be added before the tween is made, as the warning is expected during the
    // call itself: no frame runs before the count is checked.
    world.Log().OnMessage().Add([&](const LogMessage& m) {
        if (m.type == LogType::Warning) warnings.push_back(m.text);
    });
    SceneObject& crate = Make("Crate");
    TweenLocalScale(tweens, crate.GetTransform(), vec3::One, -3);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("duration -3"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace engine
