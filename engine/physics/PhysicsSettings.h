#pragma once
#include "engine/math/Math.h"

namespace engine {

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    // Bodies count as touching while their surfaces are at most this far apart.
    float contactDistance = 0.01f;
    bool queriesHitTriggers = true;
    int solverIterations = 10;
    // Dynamic bodies fall asleep after resting below these speeds (m/s, degrees/s).
    float sleepLinearSpeed = 0.1f;
    float sleepAngularSpeed = 6.0f;
    // ... for this long (s).
    float sleepDelay = 0.5f;
};

}  // namespace engine
