/*
 * Keeps a box as centre and half-size, and does its work on the two corners derived from them.
 * Growing takes the outer corners component by component and converts back through SetMinMax.
 * Containment and overlap count the faces, so a box of zero size still contains its centre.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

void Bounds::SetMinMax(const Vec3& mn, const Vec3& mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
}

void Bounds::Encapsulate(const Vec3& point) {
    SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

void Bounds::Expand(float amount) {
    // Each face moves by half the amount: size 4 expanded by 1 gives extents 2.5, size 5.
    extents += Vec3(amount * 0.5f);
}

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 mn = Min(), mx = Max();
    return glm::all(glm::greaterThanEqual(p, mn)) && glm::all(glm::lessThanEqual(p, mx));
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(Min(), other.Max())) &&
           glm::all(glm::greaterThanEqual(Max(), other.Min()));
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    // Slab test: the ray is inside the box between the latest entry and the earliest exit.
    const Vec3 mn = Min(), mx = Max();
    // Starting at 0 rejects boxes behind the origin, whose exit is negative.
    float tEnter = 0.0f;
    float tExit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i], d = ray.direction[i];
        // Dividing here could give 0/0 for an origin on a face.
        if (d == 0.0f) {
            // Parallel to this slab: either always inside it or never.
            if (o < mn[i] || o > mx[i]) return false;
            continue;
        }
        float t0 = (mn[i] - o) / d, t1 = (mx[i] - o) / d;
        // A negative direction meets the max face first.
        if (t0 > t1) std::swap(t0, t1);
        tEnter = std::fmax(tEnter, t0);
        tExit = std::fmin(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (distance) *distance = tEnter;
    return true;
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const {
    return glm::clamp(p, Min(), Max());
}

}  // namespace engine
