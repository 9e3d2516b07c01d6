#pragma once

namespace dravent {

// The desktop back end: no rumble, but each request is logged through the framework log (so
// it is seen in development runs).
class DesktopHapticManager {
public:
    static void Impact(int impactFeedback);
    static void Notification(int notificationFeedback);
    static void Selection();
};

}  // namespace dravent
