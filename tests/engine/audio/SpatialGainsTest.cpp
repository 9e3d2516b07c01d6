/*
 * Pins down the left and right gains from ComputeSpatialGains one influence at a time. The
 * distance table keeps the source straight ahead, so both ears must agree. The direction test
 * stays inside the min distance, so only panning can change the result. The last test feeds in
 * unusable numbers and asks just for finite gains from 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/SpatialGains.h"

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Finite, but its square overflows a float, so distance limits this large catch arithmetic that
// squares them.
constexpr float kFar = 1.7014117e38f;

// Settings are listed as blend, min and max distance. The expected gain is min / distance, with
// distance held between min and max, mixed with 1 by the blend. For min 2 at distance 4 that is
// 0.5, and a blend of 0.5 lands halfway to 1, at 0.75.
struct DistanceCase {
    const char* name;
    SpatialSettings settings;
    Vec3 source;
    float expected;  // both ears: the source is straight ahead
};

TEST(SpatialGainsTest, DistanceRollsOffBetweenMinAndMax) {
    const DistanceCase cases[] = {
        {"flat ignores distance", {0, 1, 10}, {0, 0, 1000}, 1},
        {"inside min distance", {1, 2, 10}, {0, 0, 1.5f}, 1},
        {"twice min distance", {1, 2, 10}, {0, 0, 4}, 0.5f},
        {"at max distance", {1, 2, 10}, {0, 0, 10}, 0.2f},
        {"beyond max it holds", {1, 2, 10}, {0, 0, 1000}, 0.2f},
        {"half blend is halfway", {0.5f, 2, 10}, {0, 0, 4}, 0.75f},
        {"max below min acts as min", {1, 4, 1}, {0, 0, 8}, 1},
        {"both at the far limit", {1, kFar, kFar}, {0, 0, 1e6f}, 1},
        {"blend beyond one is clamped", {3, 2, 10}, {0, 0, 4}, 0.5f},
        {"NaN blend is flat", {kNaN, 2, 10}, {0, 0, 4}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StereoGains g = ComputeSpatialGains(c.settings, c.source, {0, 0, 0}, Quat(1, 0, 0, 0));
        EXPECT_FLOAT_EQ(g.left, c.expected);
        EXPECT_FLOAT_EQ(g.right, c.expected);
    }
}

TEST(SpatialGainsTest, DirectionFollowsTheListenersTurn) {
    const SpatialSettings positional{1, 1, 100};
    const Vec3 listener{5, 0, 5};
    const Vec3 toWorldRight = listener + Vec3(0.5f, 0, 0);  // inside min distance: only pan

    StereoGains facingForward =
        ComputeSpatialGains(positional, toWorldRight, listener, Quat(1, 0, 0, 0));
    EXPECT_EQ(facingForward.right, 1);
    EXPECT_LT(facingForward.left, facingForward.right);
    EXPECT_GT(facingForward.left, 0);  // the far ear still hears it

    // Turned a half turn about y, the listener has that source on its left.
    StereoGains turned = ComputeSpatialGains(positional, toWorldRight, listener, Euler(0, 180, 0));
    EXPECT_FLOAT_EQ(turned.left, facingForward.right);
    EXPECT_FLOAT_EQ(turned.right, facingForward.left);

    // A quarter turn right puts it straight ahead.
    StereoGains ahead = ComputeSpatialGains(positional, toWorldRight, listener, Euler(0, 90, 0));
    EXPECT_FLOAT_EQ(ahead.left, ahead.right);
}

TEST(SpatialGainsTest, BadNumbersGiveSaneGains) {
    const SpatialSettings settings[] = {{1, kNaN, kNaN}, {1, -5, -1}, {1, 0, 0}, {1, 1, 10}};
    // The middle source sits exactly on the listener, where there is no direction to normalise.
    const Vec3 sources[] = {
        {kNaN, 0, 0}, {0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}};
    for (const auto& s : settings)
        for (const auto& source : sources) {
            StereoGains g = ComputeSpatialGains(s, source, {0, 0, 0}, Quat(1, 0, 0, 0));
            EXPECT_TRUE(std::isfinite(g.left) && g.left >= 0 && g.left <= 1) << g.left;
            EXPECT_TRUE(std::isfinite(g.right) && g.right >= 0 && g.right <= 1) << g.right;
        }
}

}  // namespace
}  // namespace engine
