/*
 * Converts between byte colours and hexadecimal text. HexToColor strips the prefixes from a copy,
 * checks the length and reads two digits per channel through ByteAt, which throws on a bad
 * character and quotes the caller's text.
 */
#include "framework/util/ColorHelpers.h"

#include <fmt/format.h>

#include <stdexcept>

namespace dravent {

namespace {

void RemoveAll(std::string& text, std::string_view what) {
    // The search resumes at the same position, since erasing moves the next characters there.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint8_t ByteAt(const std::string& digits, size_t at, std::string_view original) {
    const int high = HexDigit(digits[at]);
    const int low = HexDigit(digits[at + 1]);
    if (high < 0 || low < 0)
        throw std::invalid_argument(fmt::format(
            "ColorHelpers::HexToColor: '{}' has a non-hexadecimal character at {} of '{}'",
            original, high < 0 ? at : at + 1, digits));
    // "7F" gives 7 * 16 + 15 = 127.
    return static_cast<uint8_t>(high * 16 + low);
}

}  // namespace

std::string ColorHelpers::ColorToHex(const Color32& color) {
    return fmt::format("{:02X}{:02X}{:02X}", color.r, color.g, color.b);
}

Color32 ColorHelpers::HexToColor(std::string_view hex) {
    std::string digits(hex);
    RemoveAll(digits, "0x");
    RemoveAll(digits, "#");
    // ByteAt indexes without a length check, so this test must come before the first three reads.
    if (digits.size() < 6)
        throw std::invalid_argument(fmt::format(
            "ColorHelpers::HexToColor: '{}' has fewer than six hexadecimal digits", hex));
    Color32 color{ByteAt(digits, 0, hex), ByteAt(digits, 2, hex), ByteAt(digits, 4, hex), 255};
    if (digits.size() == 8) color.a = ByteAt(digits, 6, hex);
    return color;
}

}  // namespace dravent
