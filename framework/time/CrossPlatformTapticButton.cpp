/*
 * Passes the haptic type set in the scene on for each reported click; the player's vibration
 * switch is applied further down the call.
 */
#include "framework/time/CrossPlatformTapticButton.h"

#include "framework/time/CrossPlatformTaptic.h"

namespace dravent {

void CrossPlatformTapticButton::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_tapticType", _tapticType);
}

void CrossPlatformTapticButton::OnPointerClick(const engine::PointerEventData&) {
    CrossPlatformTaptic::Call(_tapticType);
}

}  // namespace dravent
