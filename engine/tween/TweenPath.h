#pragma once
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Straight segments through a list of points, walked at constant speed: a share of the way
// (0..1) names a point by the distance travelled along the whole path.
class TweenPath {
public:
    // The path starts at `start` and runs through the waypoints in order. Reuses its storage.
    void Build(const Vec3& start, std::span<const Vec3> waypoints);
    // Moves the start to `start`; relative paths also carry their waypoints along with it.
    void Rebase(const Vec3& start, bool relative);
    void Clear();

    // Shares outside 0..1 (overshooting easings) run on along the first or last segment.
    Vec3 At(float share) const;
    float Length() const { return _total; }
    size_t PointCount() const { return _points.size(); }
    // End minus start: what one incremental pass moves the whole path by.
    Vec3 Span() const;

private:
    void Measure();

    std::vector<Vec3> _points;
    std::vector<float> _distances;  // distance from the start to each point
    float _total = 0;
};

}  // namespace engine
