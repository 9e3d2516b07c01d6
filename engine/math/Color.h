/*
 * Holds a colour as four plain floats with a few constexpr presets; leaving out alpha gives an
 * opaque colour.
 */
#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

// Linear RGBA, each channel nominally 0..1 (not clamped: HDR tints are allowed).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // The colour channels are zero too, so halfway from Clear to White is (0.5, 0.5, 0.5, 0.5).
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    Vec4 ToVec4() const { return {r, g, b, a}; }
    // Exact comparison per channel, with no tolerance for rounding.
    bool operator==(const Color&) const = default;
};

}  // namespace engine
