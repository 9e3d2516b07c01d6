/*
 * Checks the conversion between Euler angles in degrees and quaternions in both directions. One
 * way is tested by turning basis vectors, the other by reading angles back out of a quaternion.
 * Several angle triples can describe one rotation, so the grid test rebuilds a quaternion from the
 * angles it read and compares rotations, not angles.
 */
#include <gtest/gtest.h>

#include "MathAsserts.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

struct TurnCase {
    Vec3 degrees;
    Vec3 input;
    Vec3 expected;
};

// Combined turns pick out the order z, then x, then y: any other order lands elsewhere.
TEST(Euler, TurnsBasisVectorsInZxyOrder) {
    // For {90, 90, 0}, x first takes forward to -up and y then leaves it there. With y first,
    // forward would become right and x would leave it at right.
    const TurnCase cases[] = {
        {{0, 90, 0}, vec3::Forward, vec3::Right},  {{90, 0, 0}, vec3::Forward, -vec3::Up},
        {{0, 0, 90}, vec3::Right, vec3::Up},       {{0, -90, 0}, vec3::Forward, -vec3::Right},
        {{90, 90, 0}, vec3::Forward, -vec3::Up},   {{0, 90, 90}, vec3::Right, vec3::Up},
        {{90, 0, 90}, vec3::Right, vec3::Forward}, {{90, 90, 90}, vec3::Right, vec3::Right},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Euler(c.degrees) * c.input, c.expected))
            << "Euler(" << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z << ")";
    }
}

TEST(Euler, ReadsBackKnownAngles) {
    // Angles come back wrapped, so -30 reads as 330. At x = 90 the y result is 30 - 40 = -10, or
    // 350; at x = 270 it is 30 + 40 = 70.
    const struct {
        Vec3 in, out;
    } cases[] = {
        {{30, 45, 60}, {30, 45, 60}},  {{-30, -45, -60}, {330, 315, 300}}, {{0, 720, 0}, {0, 0, 0}},
        {{180, 0, 0}, {0, 180, 180}},  // x beyond the poles flips y and z instead
        {{90, 30, 40}, {90, 350, 0}},  // at the poles z folds into y
        {{-90, 30, 40}, {270, 70, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(EulerAngles(Euler(c.in)), c.out, 1e-3f))
            << "in (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
    }
}

TEST(Euler, RoundTripsAcrossGridIncludingPoles) {
    const float xs[] = {0, 30, 89.9f, 90, 90.1f, 135, 180, 269.9f, 270, 300, -45};
    const float ys[] = {0, 45, 90, 180, 270, 359};
    const float zs[] = {0, 60, 90, 180, 315};
    for (float x : xs)
        for (float y : ys)
            for (float z : zs) {
                const Quat q = Euler(x, y, z);
                const Vec3 e = EulerAngles(q);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(e[i], 0.0f);
                    // Strictly below: a tiny negative angle plus 360 rounds to 360 in float and
                    // must not be returned as such.
                    EXPECT_LT(e[i], 360.0f);
                }
                EXPECT_TRUE(SameRotation(Euler(e), q, 2e-4f))
                    << "Euler(" << x << ", " << y << ", " << z << ") read back (" << e.x << ", "
                    << e.y << ", " << e.z << ")";
            }
}

TEST(Euler, ReadsNonUnitQuaternionAsItsDirection) {
    const Quat q = Euler(20, 40, 60);
    // The factor 3 changes the length alone, so the angles must not depend on it.
    EXPECT_TRUE(Near(EulerAngles(q * 3.0f), Vec3(20, 40, 60), 1e-3f));
}

}  // namespace
}  // namespace engine
