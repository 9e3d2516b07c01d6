/*
 * Writes one log message per request with the bare feedback number, so a heavy impact reads
 * "Haptic impact 2". The vibration switch is left to the caller.
 */
#include "framework/time/DesktopHapticManager.h"

#include <string>

#include "framework/log/Log.h"

namespace dravent {

void DesktopHapticManager::Impact(int impactFeedback) {
    Log::Message("Haptic impact " + std::to_string(impactFeedback));
}

void DesktopHapticManager::Notification(int notificationFeedback) {
    Log::Message("Haptic notification " + std::to_string(notificationFeedback));
}

void DesktopHapticManager::Selection() {
    Log::Message("Haptic selection");
}

}  // namespace dravent
