#pragma once
#include <LinearMath/btVector3.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Math.h"

namespace engine {

// A collider's hull, ready to become a Bullet shape: its corner points around their centroid,
// the centroid in the collider's (scaled) frame, the enclosed volume, and the margin Bullet
// adds around the points (the faces were pulled in by it, so the surface stays where the
// points say).
struct ConvexHull {
    std::vector<btVector3> points;
    btVector3 centroid{0, 0, 0};
    float volume = 0;
    float margin = 0;
};

// Hulls by their points and scale. Every copy of a block carries the same points, and a hull
// costs far more to compute than to look up, so a level's copies compute each hull once.
class ConvexHullCache {
public:
    // Past this many hulls the cache starts afresh: a collider whose scale changes every step
    // (a piece growing into view) must not grow it without end.
    static constexpr size_t kMaxHulls = 256;

    // The cached hull, computed now when it is new. Fails, naming the value, when the points
    // cannot enclose anything; failures are not kept.
    Result<const ConvexHull*> Get(const std::vector<Vec3>& points, const Vec3& scale);
    size_t Size() const { return _hulls.size(); }

private:
    struct Entry {
        std::vector<Vec3> points;
        Vec3 scale;
        ConvexHull hull;
    };
    std::unordered_multimap<size_t, Entry> _hulls;
};

}  // namespace engine
