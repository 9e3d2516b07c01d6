#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

void TweenPath::Build(const Vec3& start, std::span<const Vec3> waypoints) {
    _points.clear();
    _points.push_back(start);
    _points.insert(_points.end(), waypoints.begin(), waypoints.end());
    Measure();
}

void TweenPath::Rebase(const Vec3& start, bool relative) {
    if (_points.empty()) _points.push_back(start);
    _points.front() = start;
    if (relative)
        for (size_t i = 1; i < _points.size(); ++i) _points[i] += start;
    Measure();
}

void TweenPath::Measure() {
    _distances.resize(_points.size());
    _total = 0;
    for (size_t i = 0; i < _points.size(); ++i) {
        if (i > 0) _total += Distance(_points[i - 1], _points[i]);
        _distances[i] = _total;
    }
}

void TweenPath::Clear() {
    _points.clear();
    _distances.clear();
    _total = 0;
}

Vec3 TweenPath::At(float share) const {
    if (_points.empty()) return vec3::Zero;
    if (_points.size() == 1 || _total <= 0) return _points.front();
    const float distance = share * _total;
    // The segment whose end lies at or beyond the distance; clamped so that overshoots extend
    // the first or last segment instead of stopping dead.
    auto it = std::lower_bound(_distances.begin() + 1, _distances.end() - 1, distance);
    size_t end = static_cast<size_t>(it - _distances.begin());
    // Skip zero-length segments (repeated points) so the division below stays meaningful.
    size_t begin = end - 1;
    while (end + 1 < _points.size() && _distances[end] - _distances[begin] <= 0) ++end;
    const float length = _distances[end] - _distances[begin];
    if (length <= 0) return _points[end];
    const float local = (distance - _distances[begin]) / length;
    return _points[begin] + (_points[end] - _points[begin]) * local;
}

Vec3 TweenPath::Span() const {
    return _points.empty() ? vec3::Zero : _points.back() - _points.front();
}

}  // namespace engine
