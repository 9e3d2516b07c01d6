#pragma once
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// MD5 digest (RFC 1321) of the bytes, as 32 lower-case hex digits, most significant first.
// Fails only when the system's crypto library refuses MD5 (a FIPS-only configuration).
Result<std::string> Md5Hex(std::string_view utf8Bytes);

}  // namespace engine
