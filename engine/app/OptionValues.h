#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Result.h"

namespace engine {

// Command-line values checked whole: plain decimal digits (no sign, no spaces, no exponent)
// inside a range. A failure's message names the flag, what it takes and the value given, e.g.
// "--frames takes a whole number from 1 to 1000000000; got '-5'".
Result<uint64_t> ParseWholeNumber(std::string_view flag, std::string_view text, uint64_t least,
                                  uint64_t most);

// Two whole numbers joined by `separator` ("540x960", "40,20"), each in [least, most]. `form`
// says how the value is written in the message ("WxH", "TOP,BOTTOM").
Result<std::pair<uint64_t, uint64_t>> ParseNumberPair(std::string_view flag, std::string_view text,
                                                      std::string_view separators,
                                                      std::string_view form, uint64_t least,
                                                      uint64_t most);

}  // namespace engine
