/*
 * Builds planes and answers side and ray queries, all from one signed distance.
 */
#include "engine/math/Plane.h"

#include "engine/math/Math.h"

namespace engine {

// The distance uses the member normal, already normalised because it is declared first.
Plane::Plane(const Vec3& inNormal, const Vec3& inPoint)
    : normal(Normalized(inNormal)), distance(-glm::dot(normal, inPoint)) {}

float Plane::GetDistanceToPoint(const Vec3& p) const {
    return glm::dot(normal, p) + distance;
}

bool Plane::GetSide(const Vec3& p) const {
    return GetDistanceToPoint(p) > 0.0f;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction, normal);
    if (Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // From 5 above, heading straight down: -5 / -1 = 5.
    enter = -GetDistanceToPoint(ray.origin) / along;
    return enter > 0.0f;
}

}  // namespace engine
