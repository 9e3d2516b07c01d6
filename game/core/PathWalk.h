#pragma once
#include <span>

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "game/core/MovementBlockData.h"

namespace game {

// One step of the back-and-forth walk along a swing path.
struct PathStep {
    int target = 0;     // index of the point the stretch leads to
    int direction = 0;  // the direction after turning at the ends
    float duration = 0;
    engine::Ease ease = engine::Ease::Linear;
    float rest = 0;  // unscaled seconds at the target after arriving
};

// The walk rules: turn at the ends, a stretch's share of the sweep time by its length, easing and
// rest by the target's index. Pure, so the crane's timing can be checked without a scene.
class PathWalk {
public:
    static float PathLength(std::span<const engine::Vec3> path);
    // The first entry serving paths of this length, or nullptr.
    static const MovementBlockData* FindData(std::span<const MovementBlockData> datas, int count);
    // The step from index `current` in `direction`. A path of fewer than two points, a zero-length
    // path or missing easings/rests give a step of no time and no rest rather than NaN.
    static PathStep Step(std::span<const engine::Vec3> path, const MovementBlockData& data,
                         int current, int direction);
};

}  // namespace game
