#pragma once
#include <cstdint>
#include <span>

#include "engine/math/Math.h"
#include "engine/physics/BodyHandle.h"

namespace engine {

struct PairPoint {
    Vec3 point{0};       // midway between the two surfaces
    Vec3 normal{0};      // from body b towards body a; negate it for b's view
    float separation{};  // negative when the shapes overlap
    int colliderA = 0;   // index into a's collider list
    int colliderB = 0;
};

// Two bodies that touched during a step. `a` is always the body with the lower slot index, so a
// pair reads the same way every step.
struct ContactPair {
    BodyHandle a;
    BodyHandle b;
    uint64_t userA = 0;
    uint64_t userB = 0;
    bool begin = false;    // first step of touching; otherwise they touched last step too
    bool trigger = false;  // at least one of them is a trigger
    std::span<const PairPoint> points;
};

}  // namespace engine
