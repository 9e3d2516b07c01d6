/*
 * Registration is per world: the time service and the haptic button become component types of the
 * world passed in.
 */
#include "framework/time/TimeComponents.h"

#include "engine/core/World.h"
#include "framework/time/CrossPlatformTapticButton.h"
#include "framework/time/TimeManager.h"

namespace dravent {

void RegisterTimeComponents(engine::World& world) {
    world.Components().Register<TimeManager>();
    world.Components().Register<CrossPlatformTapticButton>();
}

}  // namespace dravent
