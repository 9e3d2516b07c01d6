#pragma once
#include <string>

namespace dravent {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The on-screen log's time stamps: the device's local time of day, as "HH:mm:ss" (24 hours).
class LogTimestamp {
public:
    static TimeOfDay LocalNow();
    static std::string Format(const TimeOfDay& time);
};

}  // namespace dravent
