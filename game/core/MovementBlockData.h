#pragma once
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/tween/Ease.h"

namespace game {

// Timing of the swing walk for paths of one length.
struct MovementBlockData {
    int CountPathPoint = 0;
    // One sweep from end to end, without rests.
    float DurationMovement = 0;
    // Easing of the stretch into point j: MovementCurves[j mod size].
    std::vector<engine::Ease> MovementCurves;
    // Rest after arriving at point j (unscaled seconds).
    std::vector<float> DelayWaitSteps;

    void Reflect(engine::FieldVisitor& v);
};

}  // namespace game
