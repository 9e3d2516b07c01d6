#pragma once
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "framework/util/Color32.h"

namespace dravent {

// Alpha edits and hexadecimal text. Hex text is "RRGGBB" or "RRGGBBAA", either letter case, with
// any "#" and "0x" removed first; bad text throws std::invalid_argument naming it.
class ColorHelpers {
public:
    static void ApplyAlpha(engine::Color& color, float alpha) { color.a = alpha; }
    static engine::Color GetWithAlpha(engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }

    // Six upper-case digits for red, green and blue; alpha is not written.
    static std::string ColorToHex(const Color32& color);
    static std::string ColorToHex(const engine::Color& color) {
        return ColorToHex(Color32::From(color));
    }
    static std::string ToHex(const Color32& color) { return ColorToHex(color); }
    static std::string ToHex(const engine::Color& color) { return ColorToHex(color); }

    // Alpha is 255 unless the stripped text is exactly eight characters long.
    static Color32 HexToColor(std::string_view hex);
    static Color32 ToColor(std::string_view hex) { return HexToColor(hex); }
};

}  // namespace dravent
