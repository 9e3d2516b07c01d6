/*
 * Works out one step at a time of a walk back and forth over a list of points, without keeping
 * state between calls. Step turns the direction at an end, picks the next point, and gives the
 * stretch its share of the sweep time from PathLength. Passing the returned target and direction
 * back in continues the walk.
 */
#include "game/core/PathWalk.h"

#include <cmath>

namespace game {

float PathWalk::PathLength(std::span<const engine::Vec3> path) {
    float length = 0;
    for (size_t k = 0; k + 1 < path.size(); ++k) length += engine::Distance(path[k + 1], path[k]);
    return length;
}

const MovementBlockData* PathWalk::FindData(std::span<const MovementBlockData> datas, int count) {
    for (const MovementBlockData& data : datas)
        if (data.CountPathPoint == count) return &data;
    return nullptr;
}

PathStep PathWalk::Step(std::span<const engine::Vec3> path, const MovementBlockData& data,
                        int current, int direction) {
    PathStep step;
    const int n = static_cast<int>(path.size());
    // An index outside the path falls back to target 0, which on an empty path is not a real
    // point.
    if (n < 2 || current < 0 || current >= n) {
        step.target = n > 0 && current >= 0 && current < n ? current : 0;
        step.direction = direction;
        return step;
    }
    // With three points, current 2 and direction 1 turn to direction -1 and target 1.
    if (direction >= 1 && current == n - 1)
        direction = -direction;
    else if (direction < 0 && current == 0)
        direction = -direction;
    int target = current + direction;
    // A direction larger than one would leave the path; stay on its last point instead.
    if (target < 0) target = 0;
    if (target >= n) target = n - 1;
    step.target = target;
    step.direction = direction;

    // For points at 0, 1 and 4 with a sweep of 2, the stretch from 1 to 4 takes 3 / 4 * 2 = 1.5.
    const float length = PathLength(path);
    const float stretch =
        engine::Distance(path[static_cast<size_t>(target)], path[static_cast<size_t>(current)]);
    // A path without length has nothing to walk: no time rather than 0/0.
    step.duration =
        length > 0 && std::isfinite(length) ? stretch / length * data.DurationMovement : 0;
    if (!data.MovementCurves.empty())
        step.ease = data.MovementCurves[static_cast<size_t>(target) % data.MovementCurves.size()];
    if (static_cast<size_t>(target) < data.DelayWaitSteps.size())
        step.rest = data.DelayWaitSteps[static_cast<size_t>(target)];
    return step;
}

}  // namespace game
