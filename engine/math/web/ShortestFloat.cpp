// The browser toolchain's C++ library has no float to_chars: the fewest significant digits
// that read back as the same float, found by trying each precision in turn.
#include "engine/math/ShortestFloat.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

std::string ShortestFloatText(float value) {
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace engine
