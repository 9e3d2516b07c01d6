#pragma once
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes UTF-8 into code points, replacing every ill-formed part (stray continuation bytes,
// truncated or overlong sequences, surrogates, values past U+10FFFF) with one U+FFFD per
// maximal ill-formed subpart, as Unicode recommends. `out` is overwritten.
void DecodeUtf8(std::string_view text, std::u32string& out);
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
