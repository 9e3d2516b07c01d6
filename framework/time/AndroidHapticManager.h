#pragma once

namespace dravent {

// The Android back end: it accepts every request and performs none.
class AndroidHapticManager {
public:
    static void Impact(int /*impactFeedback*/) {}
    static void Notification(int /*notificationFeedback*/) {}
    static void Selection() {}
};

}  // namespace dravent
