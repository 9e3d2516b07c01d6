#pragma once
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// MD5 digest (RFC 1321) of the bytes, as 32 lower-case hex digits, most significant first.
// Computed in our own code, so it does not fail; callers still handle a failed digest.
Result<std::string> Md5Hex(std::string_view utf8Bytes);

}  // namespace engine
