#pragma once
// Whether values that come from outside (files, the command line, other code) are numbers.
#include <cmath>

#include "engine/math/MathTypes.h"

namespace engine {

inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const Vec2& v) {
    return IsFinite(v.x) && IsFinite(v.y);
}
inline bool IsFinite(const Vec3& v) {
    return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
}
inline bool IsFinite(const Quat& q) {
    return IsFinite(q.x) && IsFinite(q.y) && IsFinite(q.z) && IsFinite(q.w);
}

}  // namespace engine
