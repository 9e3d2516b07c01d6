/*
 * Turns a haptic request into one call on a back end chosen at compile time: Android builds get
 * their own, other platforms the desktop one. Call splits the combined type into a kind and a
 * value through Convert, then goes through the same Impact, Notification and Selection that other
 * code may call directly. The vibration switch is tested in those three, so both routes obey it,
 * and it is read afresh for each request.
 */
#include "framework/time/CrossPlatformTaptic.h"

#if defined(__ANDROID__)
#include "framework/time/AndroidHapticManager.h"
#else
#include "framework/time/DesktopHapticManager.h"
#endif

#include "framework/data/DataManager.h"
#include "game/contracts/DataContainer.h"

namespace dravent {

namespace {

// The player's vibration switch; on when no data service runs.
bool VibrationOn() {
    IDataManager* data = DataManager::Instance();
    return !data || data->DataContainer().Vibration();
}
#if defined(__ANDROID__)
using Backend = AndroidHapticManager;
#else
using Backend = DesktopHapticManager;
#endif
}  // namespace

// Both value ranges start at 0, so a value has meaning only together with its kind: ImpactHeavy
// (2) becomes {Impact, 2}, while NotificationError (5) becomes {Notification, 2}.
CrossPlatformTaptic::Feedback CrossPlatformTaptic::Convert(TapticType tapticType) {
    switch (tapticType) {
        case TapticType::ImpactLight:
            return {Kind::Impact, kImpactLight};
        case TapticType::ImpactMedium:
            return {Kind::Impact, kImpactMedium};
        case TapticType::ImpactHeavy:
            return {Kind::Impact, kImpactHeavy};
        case TapticType::NotificationSuccess:
            return {Kind::Notification, kNotificationSuccess};
        case TapticType::NotificationWarning:
            return {Kind::Notification, kNotificationWarning};
        case TapticType::NotificationError:
            return {Kind::Notification, kNotificationError};
        case TapticType::Selection:
            return {Kind::Selection, 0};
    }
    // Reached only by a number outside the enum, such as 7 cast to TapticType; Kind::None then
    // makes Call do nothing.
    return {Kind::None, 0};
}

void CrossPlatformTaptic::Call(TapticType tapticType) {
    const Feedback feedback = Convert(tapticType);
    switch (feedback.kind) {
        case Kind::Impact:
            Impact(feedback.value);
            break;
        case Kind::Notification:
            Notification(feedback.value);
            break;
        case Kind::Selection:
            Selection();
            break;
        case Kind::None:
            break;
    }
}

void CrossPlatformTaptic::Impact(int impactFeedback) {
    if (VibrationOn()) Backend::Impact(impactFeedback);
}

void CrossPlatformTaptic::Notification(int notificationFeedback) {
    if (VibrationOn()) Backend::Notification(notificationFeedback);
}

void CrossPlatformTaptic::Selection() {
    if (VibrationOn()) Backend::Selection();
}

}  // namespace dravent
