/*
 * Turns the system clock into local hours, minutes and seconds and pads each to two digits, so 9,
 * 5, 7 becomes 09:05:07.
 */
#include "framework/log/LogTimestamp.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace dravent {

TimeOfDay LogTimestamp::LocalNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Fills the caller's own struct, where plain localtime would use a shared buffer.
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

std::string LogTimestamp::Format(const TimeOfDay& time) {
    return fmt::format("{:02}:{:02}:{:02}", time.hour, time.minute, time.second);
}

}  // namespace dravent
