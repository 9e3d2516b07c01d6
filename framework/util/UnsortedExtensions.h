#pragma once
#include <concepts>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Reflection.h"

namespace dravent {

// Small conversions. Enumerations are those declared with ENGINE_ENUM.
class UnsortedExtensions {
public:
    static int ToInt(bool value) { return value ? 1 : 0; }
    static bool ToBool(int value) { return value != 0; }

    // Every bit set in valToCheck is set in val (so 0 always holds). Same width on both sides.
    template <std::integral I>
    static bool HasFlag(I val, std::type_identity_t<I> valToCheck) {
        return (val & valToCheck) == valToCheck;
    }

    template <class E>
    requires std::is_enum_v<E>
    static int GetEnumElementsCount(E) { return GetEnumElementsCount<E>(); }
    template <class E>
    requires std::is_enum_v<E>
    static int GetEnumElementsCount() { return static_cast<int>(engine::EnumCount<E>()); }

    // The member named exactly (case-sensitive) by the text; std::invalid_argument naming the
    // enumeration and the text when none is.
    template <class E>
    requires std::is_enum_v<E>
    static E StringToEnum(std::string_view text) {
        E value{};
        if (!engine::StringToEnum(text, value))
            throw std::invalid_argument("StringToEnum: '" + std::string(text) +
                                        "' names no member of " +
                                        std::string(engine::EnumTraits<E>::kName));
        return value;
    }
};

}  // namespace dravent
