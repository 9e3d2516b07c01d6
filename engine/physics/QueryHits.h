#pragma once
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/physics/BodyHandle.h"

namespace engine {

// Whether a query sees triggers: as the world's settings say, never, or always.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit {
    BodyHandle body;
    uint64_t userId = 0;
    int collider = 0;  // index into the body's collider list
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

struct OverlapHit {
    BodyHandle body;
    uint64_t userId = 0;
    int collider = 0;
};

}  // namespace engine
