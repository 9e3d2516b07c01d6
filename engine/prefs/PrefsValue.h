#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// One stored preference. The alternative's index is written to the store file as the entry's
// kind, so the order here must never change.
using PrefsValue = std::variant<int32_t, float, std::string>;

enum class PrefsKind : int { Int = 0, Float = 1, String = 2 };

inline PrefsKind KindOf(const PrefsValue& value) {
    return static_cast<PrefsKind>(value.index());
}

}  // namespace engine
