#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

namespace dravent {

// The kinds of haptic feedback the framework can ask for.
enum class TapticType : int32_t {
    ImpactLight = 0,
    ImpactMedium = 1,
    ImpactHeavy = 2,
    NotificationSuccess = 3,
    NotificationWarning = 4,
    NotificationError = 5,
    Selection = 6,
};

}  // namespace dravent

ENGINE_ENUM(dravent::TapticType, (ImpactLight, 0), (ImpactMedium, 1), (ImpactHeavy, 2),
            (NotificationSuccess, 3), (NotificationWarning, 4), (NotificationError, 5),
            (Selection, 6))
