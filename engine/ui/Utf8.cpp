/*
 * Decodes UTF-8 into code points without ever failing: malformed input yields replacement
 * characters and decoding goes on. The first byte sets the length and the range allowed for the
 * second, and each later byte adds six bits.
 */
#include "engine/ui/Utf8.h"

#include <cstdint>

namespace engine {

void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length;
        char32_t value;
        // The allowed range of the second byte rules out overlongs, surrogates and values
        // past U+10FFFF as early as possible.
        uint8_t secondLow = 0x80, secondHigh = 0xBF;
        // C0 and C1 could only begin overlong forms, so they fall through to the replacement
        // branch, as do stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0) secondLow = 0xA0;
            if (lead == 0xED) secondHigh = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0) secondLow = 0x90;
            if (lead == 0xF4) secondHigh = 0x8F;
        } else {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++j) {
            const uint8_t low = k == 1 ? secondLow : 0x80;
            const uint8_t high = k == 1 ? secondHigh : 0xBF;
            if (j >= size || bytes[j] < low || bytes[j] > high) {
                complete = false;
                break;
            }
            // E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
            value = (value << 6) | (bytes[j] & 0x3F);
        }
        out.push_back(complete ? value : kReplacementCharacter);
        // After a failure j is at the byte that did not fit, which is read again as a new lead: E2
        // 82 41 gives one replacement and then 'A'. As j is at least i + 1, the loop always moves
        // on.
        i = j;
    }
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

}  // namespace engine
