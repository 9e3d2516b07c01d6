#pragma once
// Small helpers for checking values that come from outside and naming them in messages.
#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/math/Math.h"

namespace engine {

inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const Vec3& v) {
    return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
}
inline bool IsFinite(const Quat& q) {
    return IsFinite(q.x) && IsFinite(q.y) && IsFinite(q.z) && IsFinite(q.w);
}
inline std::string ToText(const Vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

}  // namespace engine
