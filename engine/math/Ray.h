#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // normalised by the constructor; a zero direction stays zero
    Ray() = default;
    Ray(const Vec3& o, const Vec3& d);
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
