#pragma once
#include "engine/math/MathTypes.h"
#include "engine/math/Ray.h"

namespace engine {

// Axis-aligned box. A default box is a point at the origin, and growing it keeps that point.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    Vec3 Size() const { return extents * 2.0f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    void SetMinMax(const Vec3& mn, const Vec3& mx);
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size (not the extents) by amount on every axis.
    void Expand(float amount);
    bool Contains(const Vec3& p) const;          // faces included
    bool Intersects(const Bounds& other) const;  // touching counts
    // Distance along the ray to the box; 0 when the origin is inside.
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
    Vec3 ClosestPoint(const Vec3& p) const;
};

}  // namespace engine
