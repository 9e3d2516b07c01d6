/*
 * Turns option text into numbers, or into a message fit for the user. Both parsers pass their text
 * through ReadDigits, which accepts nothing but digits that fit 64 bits, and then apply the
 * caller's inclusive range. Syntax and range failures share one message.
 */
#include "engine/app/OptionValues.h"

#include <string>

namespace engine {

namespace {

// Digits only, and no more of them than the range needs: "007" is fine, a 300-digit run is not
// worth converting.
bool ReadDigits(std::string_view text, uint64_t& value) {
    // UINT64_MAX has 20 digits. Leading zeros count towards the limit too.
    if (text.empty() || text.size() > 20) return false;
    uint64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, so v never wraps: after 1844674407370955161 a 5 still fits
        // and gives UINT64_MAX, while a 6 is refused.
        if (v > (UINT64_MAX - digit) / 10) return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

// Long values are cut in the message: the line stays readable.
std::string Quoted(std::string_view text) {
    constexpr size_t kShown = 40;
    if (text.size() <= kShown) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kShown)) + "...' (" + std::to_string(text.size()) +
           " characters)";
}

std::string Range(uint64_t least, uint64_t most) {
    return "from " + std::to_string(least) + " to " + std::to_string(most);
}

}  // namespace

Result<uint64_t> ParseWholeNumber(std::string_view flag, std::string_view text, uint64_t least,
                                  uint64_t most) {
    uint64_t value = 0;
    if (!ReadDigits(text, value) || value < least || value > most)
        return Result<uint64_t>::Fail(std::string(flag) + " takes a whole number " +
                                      Range(least, most) + "; got " + Quoted(text));
    return value;
}

Result<std::pair<uint64_t, uint64_t>> ParseNumberPair(std::string_view flag, std::string_view text,
                                                      std::string_view separators,
                                                      std::string_view form, uint64_t least,
                                                      uint64_t most) {
    // Splits at the first character found in separators, so "540x960x2" leaves "960x2" as the
    // second part, which fails as digits.
    const size_t split = text.find_first_of(separators);
    uint64_t first = 0, second = 0;
    // The npos test must come first: split + 1 would wrap to 0 and read the whole text as the
    // second number.
    if (split == std::string_view::npos || !ReadDigits(text.substr(0, split), first) ||
        !ReadDigits(text.substr(split + 1), second) || first < least || first > most ||
        second < least || second > most)
        return Result<std::pair<uint64_t, uint64_t>>::Fail(
            std::string(flag) + " takes " + std::string(form) + ", each " + Range(least, most) +
            "; got " + Quoted(text));
    return std::pair{first, second};
}

}  // namespace engine
