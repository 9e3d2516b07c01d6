/*
 * Comparison helpers for the math tests, returning assertion results that carry the differing
 * values into the failure message. Near compares vectors, and SameRotation uses it on the three
 * basis axes after turning them by both quaternions.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace engine::test {

inline ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected,
                                       float tolerance = 1e-4f) {
    // The tolerance holds for each component, not for the distance. A NaN fails, since its
    // comparison is false.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation, whatever the sign of the quaternion: both must move every axis alike.
inline ::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected,
                                               float tolerance = 1e-4f) {
    for (const Vec3& axis : {vec3::Right, vec3::Up, vec3::Forward}) {
        auto r = Near(actual * axis, expected * axis, tolerance);
        if (!r) return r << " rotating (" << axis.x << ", " << axis.y << ", " << axis.z << ")";
    }
    // Turned axes can hide a wrong length: a scaled identity still leaves them unchanged in glm.
    if (std::abs(glm::length(actual) - 1.0f) > tolerance)
        return ::testing::AssertionFailure() << "not a unit quaternion: " << glm::length(actual);
    return ::testing::AssertionSuccess();
}

}  // namespace engine::test
