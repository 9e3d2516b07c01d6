#pragma once
// The physics module's own helpers for checking values that come from outside and naming them
// in messages.
#include <fmt/format.h>

#include <string>

#include "engine/math/Finite.h"
#include "engine/math/Math.h"

namespace engine {

inline std::string ToText(const Vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

}  // namespace engine
