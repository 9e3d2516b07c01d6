#pragma once
#include <cstdint>

#include "engine/math/Color.h"

namespace dravent {

// A colour of one byte per channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1, times 255, to the nearest integer.
    static Color32 From(const engine::Color& color);
    engine::Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    bool operator==(const Color32&) const = default;
};

}  // namespace dravent
