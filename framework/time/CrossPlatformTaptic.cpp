#include "framework/time/CrossPlatformTaptic.h"

#if defined(__ANDROID__)
#include "framework/time/AndroidHapticManager.h"
#else
#include "framework/time/DesktopHapticManager.h"
#endif

namespace dravent {

namespace {
#if defined(__ANDROID__)
using Backend = AndroidHapticManager;
#else
using Backend = DesktopHapticManager;
#endif
}  // namespace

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
    Backend::Impact(impactFeedback);
}

void CrossPlatformTaptic::Notification(int notificationFeedback) {
    Backend::Notification(notificationFeedback);
}

void CrossPlatformTaptic::Selection() {
    Backend::Selection();
}

}  // namespace dravent
