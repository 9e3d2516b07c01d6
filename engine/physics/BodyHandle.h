#pragma once
#include <cstdint>

namespace engine {

// Names a body of a PhysicsWorld. Once the body is destroyed its slot may be reused, but the
// generation changes, so an old handle reads as dead instead of naming the newcomer.
struct BodyHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a body

    bool IsNull() const { return generation == 0; }
    bool operator==(const BodyHandle&) const = default;
};

}  // namespace engine
