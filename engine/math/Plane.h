#pragma once
#include "engine/math/MathTypes.h"
#include "engine/math/Ray.h"

namespace engine {

struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;  // plane: dot(normal, p) + distance = 0
    Plane() = default;
    Plane(const Vec3& inNormal, const Vec3& inPoint);
    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vec3& p) const;
    // True on the side the normal points to.
    bool GetSide(const Vec3& p) const;
    // Distance along the ray to the plane. False when the ray is parallel or the plane is behind
    // (then enter is the negative distance, or 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
