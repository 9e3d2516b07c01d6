/*
 * Turns a float into text through std::to_chars.
 */
#include "engine/math/ShortestFloat.h"

#include <charconv>

namespace engine {

std::string ShortestFloatText(float value) {
    char text[32];
    // No terminator is written, so ptr marks the end.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace engine
