#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Reflection.h"

namespace dravent {

// Parts of its group's layer that a stream ignores.
enum class OverrideSettingsFlag : uint8_t { None = 0, Volume = 1, Mute = 2, Pause = 4 };

constexpr OverrideSettingsFlag operator|(OverrideSettingsFlag a, OverrideSettingsFlag b) {
    return static_cast<OverrideSettingsFlag>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr OverrideSettingsFlag operator&(OverrideSettingsFlag a, OverrideSettingsFlag b) {
    return static_cast<OverrideSettingsFlag>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool HasFlag(OverrideSettingsFlag set, OverrideSettingsFlag flag) {
    return (set & flag) == flag && flag != OverrideSettingsFlag::None;
}

}  // namespace dravent

// Every combination has a name, so that a scene file can hold any set of flags.
template <>
struct engine::EnumTraits<dravent::OverrideSettingsFlag> {
    static constexpr std::string_view kName = "dravent::OverrideSettingsFlag";
    static std::span<const ::engine::EnumEntry> Entries() {
        static const ::engine::EnumEntry entries[] = {
            {0, "None"},  {1, "Volume"},       {2, "Mute"},       {3, "Volume|Mute"},
            {4, "Pause"}, {5, "Volume|Pause"}, {6, "Mute|Pause"}, {7, "Volume|Mute|Pause"},
        };
        return entries;
    }
};
