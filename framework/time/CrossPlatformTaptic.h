#pragma once
#include "framework/time/TapticType.h"

namespace dravent {

// Fires haptic feedback on the back end of the platform the game runs on, unless the player
// switched vibration off (the stored Vibration_d_int).
class CrossPlatformTaptic {
public:
    // Impact feedback values.
    static constexpr int kImpactLight = 0, kImpactMedium = 1, kImpactHeavy = 2;
    // Notification feedback values.
    static constexpr int kNotificationSuccess = 0, kNotificationWarning = 1, kNotificationError = 2;

    static void Call(TapticType tapticType);
    static void Impact(int impactFeedback);
    static void Notification(int notificationFeedback);
    static void Selection();

private:
    enum class Kind { None, Impact, Notification, Selection };
    struct Feedback {
        Kind kind;
        int value;
    };
    static Feedback Convert(TapticType tapticType);
};

}  // namespace dravent
