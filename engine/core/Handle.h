#pragma once
#include <cstdint>

namespace engine {

// Names one slot of a pool a module owns (bodies, joints, voices, routines, tweens): the index
// finds the slot, the generation tells whether the slot still holds what the handle named. The
// pool changes a slot's generation when it frees it, so a handle kept past that reads as gone
// instead of naming the newcomer. The one null rule: generation 0 never names anything; whether
// a non-null handle is still live only its pool can tell. Tag keeps the kinds apart.
//
// Ref<T> (engine/core/Object.h) is the other way to point at something: a counted weak
// reference to a scene Object, null once the object is destroyed, and what scene files store.
template <class Tag>
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    bool operator==(const Handle&) const = default;
};

}  // namespace engine
