/*
 * Checks where a virtual camera puts the transform it drives: at an offset from a followed target,
 * far enough back for a group to fill an asked share of the view, or both at once. The
 * VirtualCamera sits on one object and drives another, so a test sets up vcam, runs a frame and
 * reads the outcome from Camera(). ViewShare works out the projection on its own from that
 * transform, which lets the framing be judged by what would be seen and not by an expected
 * distance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/vcam/VirtualCamera.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

class VirtualCameraTest : public enginetest::WorldFixture {
protected:
    VirtualCameraTest()
        : rig(Make("Rig")), lens(Make("Camera")), vcam(rig.AddComponent<VirtualCamera>()) {
        vcam.SetDriven(&lens.GetTransform());
    }
    Transform& Camera() { return lens.GetTransform(); }
    Transform& Member(const char* name, const Vec3& at) {
        Transform& t = Make(name).GetTransform();
        t.SetPosition(at);
        return t;
    }
    // How much of the view, from the centre to the edge, a point takes up: the larger of its
    // horizontal and vertical share, as the camera's projection would place it.
    float ViewShare(const Vec3& point) {
        // In camera space z is the depth along the view. The point must lie in front of the
        // camera, since both shares are divided by that depth.
        const Vec3 v = Inverse(Camera().Rotation()) * (point - Camera().Position());
        // Half the view's height at depth z is z * tanV, and half its width is that times the
        // aspect. At 60 degrees, aspect 1 and depth 10 both are 5.77, so a point 2.89 to the side
        // has a share of 0.5.
        const float tanV = std::tan(vcam.FieldOfView() * 0.5f * kDeg2Rad);
        const float tanH = tanV * vcam.Aspect();
        return std::max(std::abs(v.x) / (v.z * tanH), std::abs(v.y) / (v.z * tanV));
    }

    // The order matters: members are initialised as declared, and vcam's initialiser uses rig.
    SceneObject& rig;
    SceneObject& lens;
    VirtualCamera& vcam;
};

TEST_F(VirtualCameraTest, FollowKeepsTheOffsetFromAMovingTargetAndTheRotation) {
    Transform& pivot = Member("Pivot", {1, 2, 3});
    Camera().SetRotation(Euler(20, 0, 0));
    vcam.SetFollow(&pivot);
    vcam.SetFollowOffset({0, 5, -15});
    Frames(1);
    // The offset is added along the world's axes, (1, 2, 3) + (0, 5, -15), although the camera is
    // tilted by 20 degrees.
    EXPECT_NEAR(Distance(Camera().Position(), Vec3(1, 7, -12)), 0, 1e-5f);
    pivot.SetPosition({1, 4.5f, 3});
    Frames(1);
    EXPECT_NEAR(Distance(Camera().Position(), Vec3(1, 9.5f, -12)), 0, 1e-5f);
    EXPECT_NEAR(Angle(Camera().Rotation(), Euler(20, 0, 0)), 0, 1e-3f);
}

TEST_F(VirtualCameraTest, GroupFramingFillsTheAskedShareOfTheView) {
    struct Case {
        const char* name;
        std::vector<Vec3> members;
        float framing;
        float fieldOfView;
        float aspect;
    };
    const std::vector<Case> cases = {
        {"wide group, portrait view", {{-2, 1, 5}, {2, 1, 5}}, 0.8f, 60, 9.0f / 16},
        {"tall group, landscape view", {{0, 0, 5}, {0, 6, 5}}, 0.8f, 40, 16.0f / 9},
        {"half the view", {{-1, -1, 0}, {3, 1, 0}}, 0.5f, 60, 1},
    };
    for (const Case& c : cases) {
        // The cases share one camera, so members of the last case would otherwise still be framed.
        vcam.ClearGroup();
        for (const Vec3& p : c.members) vcam.AddGroupMember(Member(c.name, p));
        vcam.SetGroupFramingSize(c.framing);
        vcam.SetFieldOfView(c.fieldOfView);
        vcam.SetAspect(c.aspect);
        vcam.SetTrackedObjectOffset(vec3::Zero);
        Camera().SetRotation(kIdentity);
        Frames(1);
        float widest = 0;
        for (const Vec3& p : c.members) widest = std::max(widest, ViewShare(p));
        // The outermost member must reach the share exactly. In the first case half the width is 2
        // and tanH is 0.325, so the camera has to stand 2 / (0.325 * 0.8), about 7.7, away.
        EXPECT_NEAR(widest, c.framing, 1e-4f) << c.name;
        EXPECT_NEAR(Angle(Camera().Rotation(), kIdentity), 0, 1e-3f) << c.name;  // keeps looking
    }
}

// A member's own height frames it in place of its radius upwards: a tall, thin member fills the
// view by its height, a flat one takes no more room than it has.
TEST_F(VirtualCameraTest, AMembersHeightFramesItUpwards) {
    // The first case is bound by its height (3 / 0.577 is more than 1 / 0.325), the second by its
    // radius across. A height of -1 counts as none given, so the radius of 1 also applies upwards.
    const struct {
        float radius, height;
        Vec3 corner;  // the member's corner nearest the camera at the top: on the view's edge
    } cases[] = {{1, 3, {0, 3, -1}}, {3, 0.25f, {3, 0.25f, -3}}, {1, -1, {1, 1, -1}}};
    for (const auto& c : cases) {
        vcam.ClearGroup();
        vcam.AddGroupMember(Member("Member", {0, 0, 0}), c.radius, c.height);
        vcam.SetFieldOfView(60);
        vcam.SetAspect(9.0f / 16);
        vcam.SetGroupFramingSize(0.8f);
        vcam.SetTrackedObjectOffset(vec3::Zero);
        Camera().SetRotation(kIdentity);
        Frames(1);
        EXPECT_NEAR(ViewShare(c.corner), 0.8f, 1e-4f) << c.radius << " / " << c.height;
    }
    // Changed in place, as a level's footprint is.
    Transform& member = *vcam.Group().front().target;
    // The last case left the member with radius 1 and no height of its own, so the new height of 3
    // must move the camera back to the first case's framing.
    vcam.SetGroupMemberRadius(member, 1, 3);
    Frames(1);
    EXPECT_NEAR(ViewShare({0, 3, -1}), 0.8f, 1e-4f);
}

TEST_F(VirtualCameraTest, WithAFollowTargetTheCameraLooksFromItTowardsTheTrackedPoint) {
    Transform& pivot = Member("Pivot", {0, 0, 0});
    Transform& left = Member("Left", {-1, 0, 10});
    Transform& right = Member("Right", {1, 0, 10});
    vcam.SetFollow(&pivot);
    vcam.SetFollowOffset({0, 5, -15});
    vcam.AddGroupMember(left);
    vcam.AddGroupMember(right);
    // The zero offset comes last because the framing check after the loop needs the camera aimed
    // at the group's centre.
    for (const Vec3& offset : {Vec3(0, 2, 0), Vec3(0, 0, 0)}) {
        vcam.SetTrackedObjectOffset(offset);
        Frames(1);
        const Vec3 aim = Vec3(0, 0, 10) + offset;
        const Vec3 along = Normalized(aim - Vec3(0, 5, -15));
        EXPECT_NEAR(Angle(Camera().Forward(), along), 0, 0.01f);
        // Framing may slide the camera along its line of sight, so the direction to the aim is
        // checked and not the position.
        EXPECT_NEAR(Angle(Normalized(aim - Camera().Position()), along), 0, 0.01f);  // in line
    }
    // Aimed at the group's centre, the group fills the framing share.
    EXPECT_NEAR(std::max(ViewShare(left.Position()), ViewShare(right.Position())),
                vcam.GroupFramingSize(), 1e-3f);
}

TEST_F(VirtualCameraTest, UpdatesAfterTheLateTweensOfTheSameFrame) {
    Transform& pivot = Member("Pivot", {0, 0, 0});
    vcam.SetFollow(&pivot);
    vcam.SetFollowOffset({0, 0, -10});
    TweenPosition(Tweens::Of(world), pivot, Axis::Y, 4, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Late);
    // A quarter of a linear one-second move to 4 is 1. A camera updated before the late tweens
    // would still be at height 0 in this frame.
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(pivot.Position().y, 1);
    EXPECT_FLOAT_EQ(Camera().Position().y, 1);
}

TEST_F(VirtualCameraTest, DestroyedTargetsAreLeftOutAndBadSettingsRejected) {
    Transform& kept = Member("Kept", {0, 0, 5});
    Transform& gone = Member("Gone", {40, 0, 5});
    vcam.AddGroupMember(kept, 1);
    vcam.AddGroupMember(gone, 1);
    world.DestroyImmediate(&gone.Owner());
    Frames(1);
    EXPECT_EQ(vcam.Group().size(), 1u);
    // With the destroyed member at x 40 still counted, the centre would be at x 20.
    EXPECT_NEAR(Camera().Position().x, 0, 1e-4f);  // framed on the survivor alone

    std::vector<std::string> warnings;
    world.Log().OnMessage().Add([&](const LogMessage& m) {
        if (m.type == LogType::Warning) warnings.push_back(m.text);
    });
    struct Case {
        std::function<void()> set;
        const char* message;
    };
    const std::vector<Case> cases = {
        {[&] { vcam.SetGroupFramingSize(0); }, "group framing size 0"},
        {[&] { vcam.SetFieldOfView(180); }, "field of view 180"},
        {[&] { vcam.SetAspect(-1); }, "aspect -1"},
        {[&] {
             vcam.SetFollowOffset({0, std::nanf(""), 0});
         },
         "follow offset"},
        {[&] { vcam.SetDistanceLimits(5, 2); }, "distance limits"},
        {[&] { vcam.AddGroupMember(kept, -1); }, "radius -1"},
    };
    for (const Case& c : cases) {
        // Each setter is judged by its own single warning, which must also name the camera's
        // object.
        warnings.clear();
        c.set();
        ASSERT_EQ(warnings.size(), 1u) << c.message;
        EXPECT_NE(warnings[0].find(c.message), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("'Rig'"), std::string::npos) << warnings[0];
    }
    // Nothing above set these with a valid value, so they must still be the defaults after the
    // refusals.
    EXPECT_EQ(vcam.GroupFramingSize(), 0.8f);
    EXPECT_EQ(vcam.FieldOfView(), 60);
    EXPECT_EQ(vcam.FollowOffset(), Vec3(0, 0, -10));
}

}  // namespace
}  // namespace engine
