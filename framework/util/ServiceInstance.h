#pragma once
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace dravent {

// The framework services' rule for their static Instance: the first one made takes charge and
// lives across scene loads; a later one destroys its own object at the end of the frame.
class ServiceInstance {
public:
    // From the service's creation hook. False when another service is already in charge.
    template <class T>
    static bool Claim(T*& instance, T& candidate) {
        engine::World& world = candidate.GetWorld();
        if (instance && instance != &candidate) {
            world.Destroy(&candidate.Owner());
            return false;
        }
        instance = &candidate;
        world.KeepAcrossScenes(candidate.Owner());
        return true;
    }
    // From the destroy hook: clears the instance when it is this one.
    template <class T>
    static void Release(T*& instance, const T& leaving) {
        if (instance == &leaving) instance = nullptr;
    }
};

}  // namespace dravent
