/*
 * Checks the building, blending and measuring of rotations as quaternions. Results are mostly
 * compared by what they do to the basis axes, because a quaternion and its negative are the same
 * rotation. Inputs without a unique answer, such as a zero vector, parallel forward and up, or
 * opposite directions, are tested for a valid unit result or the identity.
 */
#include <gtest/gtest.h>

#include "MathAsserts.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

TEST(LookRotation, AxesAndDiagonals) {
    // Forward is met exactly and up only as closely as it allows. For forward (1, 1, 0), removing
    // its part from (0, 1, 0) leaves (-0.5, 0.5, 0), which normalises to the expected up.
    const struct {
        Vec3 forward, up, expectedUp;
    } cases[] = {
        {vec3::Forward, vec3::Up, vec3::Up},
        {vec3::Right, vec3::Up, vec3::Up},
        {-vec3::Forward, vec3::Up, vec3::Up},
        {{0, 0, 5}, vec3::Right, vec3::Right},
        {{1, 0, 1}, vec3::Up, vec3::Up},
        {{1, 1, 0}, vec3::Up, glm::normalize(Vec3(-1, 1, 0))},
        {{0, -1, 1}, {0, 3, 0}, glm::normalize(Vec3(0, 1, 1))},
    };
    for (const auto& c : cases) {
        const Quat q = LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * vec3::Forward, glm::normalize(c.forward)));
        EXPECT_TRUE(Near(q * vec3::Up, c.expectedUp));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
}

TEST(LookRotation, DegenerateUpStillLooksAlongForward) {
    // With up zero or parallel to forward, their cross product vanishes and gives no sideways
    // axis. The roll is then open, so only the length and the forward direction are checked.
    const struct {
        Vec3 forward, up;
    } cases[] = {
        {vec3::Up, vec3::Up},
        {-vec3::Up, vec3::Up},
        {vec3::Right, vec3::Zero},
        {vec3::Forward, -vec3::Forward},
    };
    for (const auto& c : cases) {
        const Quat q = LookRotation(c.forward, c.up);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * vec3::Forward, glm::normalize(c.forward)));
    }
}

TEST(LookRotation, ZeroForwardIsIdentityAndItInvertsEuler) {
    EXPECT_TRUE(SameRotation(LookRotation(vec3::Zero, vec3::Up), kIdentity));
    const Quat q = Euler(20, 130, 0);  // no roll, so up stays in the vertical plane
    EXPECT_TRUE(SameRotation(LookRotation(q * vec3::Forward, vec3::Up), q));
    const Quat rolled = Euler(-35, 250, 70);
    // The rolled up vector has to be passed in; world up would lose the 70 degree roll.
    EXPECT_TRUE(SameRotation(LookRotation(rolled * vec3::Forward, rolled * vec3::Up), rolled));
}

TEST(FromToRotation, TakesFromOntoTo) {
    // Opposite vectors have no single turning axis, so the cases check where from lands and not
    // which way it went. Lengths do not matter, as both ends are normalised before comparing.
    const struct {
        Vec3 from, to;
    } cases[] = {
        {vec3::Right, vec3::Up},     {vec3::Forward, {1, 1, 1}}, {vec3::Forward, -vec3::Forward},
        {vec3::Right, -vec3::Right}, {{0, 2, 0}, {0, 3, 0}},
    };
    for (const auto& c : cases) {
        const Quat q = FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * glm::normalize(c.from), glm::normalize(c.to)));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(SameRotation(FromToRotation(vec3::Zero, vec3::Up), kIdentity));
}

TEST(QuatInterpolation, SlerpAndLerpTakeTheShortWay) {
    // The way from 0 to 270 is 90 degrees backwards, so halfway is -45 and not 135. A negated end
    // must give the same result as the plain one, which needs a sign flip before blending. For t =
    // 2 and t = -1 the result stays at the ends.
    const struct {
        Quat a, b;
        float t;
        Quat expected;
    } cases[] = {
        {kIdentity, Euler(0, 90, 0), 0.5f, Euler(0, 45, 0)},
        {kIdentity, Euler(0, 270, 0), 0.5f, Euler(0, -45, 0)},
        {kIdentity, -Euler(0, 90, 0), 0.5f, Euler(0, 45, 0)},
        {Euler(0, 350, 0), Euler(0, 10, 0), 0.5f, kIdentity},
        {kIdentity, Euler(0, 90, 0), 2.0f, Euler(0, 90, 0)},
        {kIdentity, Euler(0, 90, 0), -1.0f, kIdentity},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameRotation(Slerp(c.a, c.b, c.t), c.expected)) << "slerp t " << c.t;
        // Halfway, and at the clamped ends, a normalised lerp agrees with slerp.
        EXPECT_TRUE(SameRotation(Lerp(c.a, c.b, c.t), c.expected)) << "lerp t " << c.t;
    }
}

TEST(QuatInterpolation, SlerpKeepsEvenSpeedAndExtrapolatesUnclamped) {
    const Quat a = Euler(0, 0, 0), b = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.25f), Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(SlerpUnclamped(a, b, 2.0f), Euler(0, 180, 0)));
    // Unclamped, t runs on past both ends at the same speed: -0.5 of 90 degrees is -45.
    EXPECT_TRUE(SameRotation(SlerpUnclamped(a, b, -0.5f), Euler(0, -45, 0)));
    // A normalised lerp cuts the chord: a quarter of the way it has turned
    // 2 * atan(0.25 sin 45 / (0.75 + 0.25 cos 45)) = 21.598 degrees, behind slerp.
    EXPECT_NEAR(Angle(a, Lerp(a, b, 0.25f)), 21.598f, 1e-2f);
}

TEST(QuatAngle, MeasuresTheShortestTurn) {
    EXPECT_NEAR(Angle(kIdentity, Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(kIdentity, Euler(0, 270, 0)), 90.0f, 1e-3f);
    // Both operands are the same rotation with opposite signs, so the sign must not count as a
    // turn.
    EXPECT_NEAR(Angle(Euler(10, 0, 0), -Euler(10, 0, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(180, 0, 0)), 180.0f, 1e-3f);
}

TEST(QuatRotateTowards, StepsWithoutOvershooting) {
    const Quat target = Euler(0, 90, 0);
    // The third argument is the largest step in degrees. A step of 120 is more than the 90 that
    // remain, so the result stops at the target.
    EXPECT_TRUE(SameRotation(RotateTowards(kIdentity, target, 30), Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(RotateTowards(kIdentity, target, 120), target));
    EXPECT_TRUE(SameRotation(RotateTowards(target, target, 5), target));
}

TEST(QuatBasics, AngleAxisInverseNormalize) {
    EXPECT_TRUE(SameRotation(AngleAxis(90, {0, 5, 0}), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(AngleAxis(90, vec3::Zero), kIdentity));
    const Quat q = Euler(10, 20, 30);
    EXPECT_TRUE(SameRotation(Inverse(q) * q, kIdentity));
    EXPECT_TRUE(SameRotation(Normalize(q * 4.0f), q));
    // A zero quaternion has no direction, and dividing by its length would give NaN, so the
    // identity is expected.
    EXPECT_TRUE(SameRotation(Normalize(Quat(0, 0, 0, 0)), kIdentity));
}

}  // namespace
}  // namespace engine
