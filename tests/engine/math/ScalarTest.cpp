/*
 * Checks the scalar helpers for angles, interpolation, stepping, clamping and approximate
 * comparison through small tables of arguments and results. The cases concentrate on wrap-around,
 * on values outside the clamped range, on equal ends and on float rounding.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace engine {
namespace {

// Arguments and the result they must give; the Repeat cases take two arguments and leave c at 0.
struct Abc {
    float a, b, c, expected;
};

TEST(DeltaAngle, WrapsIntoHalfOpenRange) {
    // The result is b - a brought into range: from 10 to 350 is 340, less 360 gives -20. A half
    // turn is reported as +180 in either direction.
    const struct {
        float a, b, expected;
    } cases[] = {
        {0, 90, 90},   {0, 270, -90}, {350, 10, 20},       {10, 350, -20},
        {0, 180, 180}, {180, 0, 180}, {0, -180, 180},      {720, 0, 0},
        {0, 540, 180}, {-10, 10, 20}, {0, 179.9f, 179.9f}, {0, 180.1f, -179.9f},
    };
    for (const auto& c : cases) {
        const float d = DeltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.expected, 1e-3f) << "DeltaAngle(" << c.a << ", " << c.b << ")";
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(Repeat, StaysBelowLength) {
    const Abc cases[] = {{370, 360, 0, 10},
                         {-10, 360, 0, 350},
                         {720, 360, 0, 0},
                         {2.5f, 1, 0, 0.5f},
                         {-1e-8f, 360, 0, 0}};
    for (const auto& c : cases) {
        const float r = Repeat(c.a, c.b);
        EXPECT_NEAR(r, c.expected, 1e-4f) << "Repeat(" << c.a << ", " << c.b << ")";
        // For -1e-8, adding 360 rounds to exactly 360 in float, which must not come back as the
        // result.
        EXPECT_LT(r, c.b);
    }
}

TEST(ScalarLerp, ClampedAndUnclamped) {
    const struct {
        float a, b, t, clamped, unclamped;
    } cases[] = {
        {0, 10, 0.5f, 5, 5},        {0, 10, 2, 10, 20}, {0, 10, -1, 0, -10},
        {10, 0, 0.25f, 7.5f, 7.5f}, {3, 3, 0.7f, 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.clamped);
        EXPECT_FLOAT_EQ(LerpUnclamped(c.a, c.b, c.t), c.unclamped);
    }
}

TEST(InverseLerp, ClampsAndHandlesEqualEnds) {
    // Reversed ends work as well: (2.5 - 10) / (0 - 10) = 0.75. Equal ends give 0 where the
    // division would be by zero.
    const Abc cases[] = {{0, 10, 5, 0.5f}, {10, 0, 2.5f, 0.75f}, {0, 10, 20, 1},
                         {0, 10, -5, 0},   {5, 5, 5, 0},         {5, 5, 7, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(InverseLerp(c.a, c.b, c.c), c.expected)
            << "InverseLerp(" << c.a << ", " << c.b << ", " << c.c << ")";
}

TEST(ScalarMoveTowards, NeverOvershoots) {
    const Abc cases[] = {{0, 10, 3, 3},  {0, 10, 30, 10}, {10, 0, 3, 7},
                         {0, -1, 5, -1}, {2, 2, 1, 2},    {0, 10, 10, 10}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MoveTowards(c.a, c.b, c.c), c.expected)
            << "MoveTowards(" << c.a << ", " << c.b << ", " << c.c << ")";
}

TEST(LerpAngle, GoesTheShortWayRound) {
    // Compared through DeltaAngle because 0 and 360 are equally right answers here.
    EXPECT_NEAR(DeltaAngle(LerpAngle(350, 10, 0.5f), 0), 0, 1e-4f);
    // The short way is -20 degrees, and 10 - 20 * 0.25 = 5.
    EXPECT_NEAR(LerpAngle(10, 350, 0.25f), 5, 1e-4f);
    EXPECT_NEAR(LerpAngle(0, 90, 2), 90, 1e-4f);
}

TEST(ScalarHelpers, ClampAndApproximately) {
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Clamp01(0.4f), 0.4f);
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values: 0.5 passes at a million, while 0.001 fails at 1. Near
    // zero a small absolute tolerance takes over.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Approximately(0.0f, 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Approximately(0.0f, 1e-4f));
}

}  // namespace
}  // namespace engine
