/*
 * Registers the utility components with a world's component registry, so each new one needs a line
 * here.
 */
#include "framework/util/UtilComponents.h"

#include "engine/core/World.h"
#include "framework/util/CameraHelpers.h"
#include "framework/util/MonoHelpers.h"

namespace dravent {

void RegisterUtilComponents(engine::World& world) {
    world.Components().Register<MonoHelpers>();
    world.Components().Register<CameraHelpers>();
}

}  // namespace dravent
