#pragma once
#include <cstdint>

#include "engine/physics/BodyHandle.h"

namespace engine {

// What a Bullet collision object's user pointer points to: enough to filter queries and report
// contacts without a lookup.
struct BodyTag {
    BodyHandle handle;
    uint64_t userId = 0;
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;
};

}  // namespace engine
