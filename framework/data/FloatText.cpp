#include "framework/data/FloatText.h"

#include <charconv>

namespace dravent {

std::string FloatText(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

}  // namespace dravent
