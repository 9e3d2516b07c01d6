/*
 * Checks the vector, colour and matrix helpers with results worked out by hand. Interpolation and
 * stepping are tested inside and beyond their ends, and the angle and projection helpers also with
 * zero-length input. The matrix test follows one point through scale, rotation and translation and
 * tells the three multiply functions apart.
 */
#include <gtest/gtest.h>

#include "MathAsserts.h"

namespace engine {
namespace {

using test::Near;

TEST(VectorLerp, ClampedAndUnclamped) {
    const Vec3 a{0, 0, 0}, b{2, 4, -6};
    EXPECT_TRUE(Near(Lerp(a, b, 0.5f), {1, 2, -3}));
    EXPECT_TRUE(Near(Lerp(a, b, 3.0f), b));
    EXPECT_TRUE(Near(LerpUnclamped(a, b, 1.5f), {3, 6, -9}));
    EXPECT_TRUE(Near(LerpUnclamped(a, b, -0.5f), {-1, -2, 3}));
    const Vec2 p = Lerp(Vec2(0, 0), Vec2(4, 2), -1.0f);
    EXPECT_EQ(p, Vec2(0, 0));
    // Alpha is blended like the other channels: from 1 for black to 0, halfway is 0.5.
    const Color c = Lerp(Color::Black(), Color(1, 0.5f, 0, 0), 0.5f);
    EXPECT_EQ(c, Color(0.5f, 0.25f, 0, 0.5f));
    EXPECT_EQ(Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
}

TEST(VectorSlerp, TurnsDirectionAndBlendsLength) {
    // Direction and length are blended separately: lengths 1 and 3 give 2 at 45 degrees. A third
    // of the way from right to up is 30 degrees, hence (0.866, 0.5). A zero vector has no
    // direction to turn, so halfway to (0, 4, 0) is just (0, 2, 0).
    const struct {
        Vec3 a, b;
        float t;
        Vec3 expected;
    } cases[] = {
        {vec3::Right, {0, 0, 3}, 0.5f, glm::normalize(Vec3(1, 0, 1)) * 2.0f},
        {vec3::Right, vec3::Up, 1.0f / 3.0f, {0.8660254f, 0.5f, 0}},
        {vec3::Right, vec3::Up, 5.0f, vec3::Up},
        {vec3::Zero, {0, 4, 0}, 0.5f, {0, 2, 0}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Slerp(c.a, c.b, c.t), c.expected));
    // Opposite directions pass through some perpendicular, at the blended length.
    const Vec3 mid = Slerp(vec3::Forward, -vec3::Forward * 3.0f, 0.5f);
    EXPECT_NEAR(glm::length(mid), 2.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(mid, vec3::Forward), 0.0f, 1e-4f);
}

TEST(VectorMoveTowards, StepsAndStopsAtTarget) {
    const Vec3 target{3, 4, 0};
    EXPECT_TRUE(Near(MoveTowards(vec3::Zero, target, 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(Near(MoveTowards(vec3::Zero, target, 5.0f), target));
    EXPECT_TRUE(Near(MoveTowards(vec3::Zero, target, 50.0f), target));
    EXPECT_TRUE(Near(MoveTowards(target, target, 1.0f), target));
}

TEST(VectorAngles, UnsignedAndSigned) {
    EXPECT_NEAR(Angle(vec3::Forward, vec3::Right), 90, 1e-4f);
    EXPECT_NEAR(Angle(vec3::Forward, Vec3(0, 0, -2)), 180, 1e-4f);
    // The angle is atan(0.001), about 0.0573 degrees. Its cosine is so close to 1 that a float
    // keeps few digits of it.
    EXPECT_NEAR(Angle(vec3::Forward, Vec3(0, 0.001f, 1)), 0.0573f, 1e-3f);
    EXPECT_EQ(Angle(vec3::Zero, vec3::Up), 0);
    // Positive about y takes +z towards +x, as Euler does.
    EXPECT_NEAR(SignedAngle(vec3::Forward, vec3::Right, vec3::Up), 90, 1e-4f);
    EXPECT_NEAR(SignedAngle(vec3::Right, vec3::Forward, vec3::Up), -90, 1e-4f);
    EXPECT_NEAR(SignedAngle(vec3::Forward, Euler(0, 30, 0) * vec3::Forward, vec3::Up), 30, 1e-3f);
}

TEST(VectorHelpers, NormalizeProjectScale) {
    EXPECT_TRUE(Near(Normalized({0, 3, 4}), {0, 0.6f, 0.8f}));
    // A length of about 1.7e-7 counts as zero, so the result is exactly zero and not a direction
    // made of rounding noise.
    EXPECT_EQ(Normalized(Vec3(1e-7f)), vec3::Zero);
    // The normal is not of unit length, so its length has to be divided out. A zero normal removes
    // nothing.
    EXPECT_TRUE(Near(ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(Near(ProjectOnPlane({1, 2, 3}, vec3::Zero), {1, 2, 3}));
    EXPECT_TRUE(Near(Scale({1, 2, 3}, {2, 0, -1}), {2, 0, -3}));
    EXPECT_FLOAT_EQ(Distance({1, 1, 1}, {4, 5, 1}), 5);
    EXPECT_FLOAT_EQ(SqrMagnitude({1, 2, 2}), 9);
}

TEST(Matrix, TrsAppliesScaleThenRotationThenTranslation) {
    // Forward is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (3, 2, 3). MultiplyVector
    // leaves out the move.
    const Mat4 m = TRS({1, 2, 3}, Euler(0, 90, 0), {2, 2, 2});
    EXPECT_TRUE(Near(MultiplyPoint3x4(m, vec3::Forward), {3, 2, 3}));
    EXPECT_TRUE(Near(MultiplyPoint(m, vec3::Forward), {3, 2, 3}));
    EXPECT_TRUE(Near(MultiplyVector(m, vec3::Forward), {2, 0, 0}));
    Mat4 projective(1.0f);
    // This makes w equal to 2, which MultiplyPoint divides by and MultiplyPoint3x4 ignores.
    projective[3][3] = 2.0f;
    EXPECT_TRUE(Near(MultiplyPoint(projective, {2, 4, 6}), {1, 2, 3}));
    EXPECT_TRUE(Near(MultiplyPoint3x4(projective, {2, 4, 6}), {2, 4, 6}));
}

}  // namespace
}  // namespace engine
