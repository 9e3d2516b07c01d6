/*
 * Registration is per world: the initializer type and the settings asset are registered through
 * the world passed in, not globally.
 */
#include "framework/startup/StartupComponents.h"

#include "engine/core/World.h"
#include "framework/startup/DraventSettings.h"
#include "framework/startup/Initializer.h"

namespace dravent {

void RegisterStartupComponents(engine::World& world) {
    world.Components().Register<Initializer>();
    DraventSettings::RegisterAsset(world);
}

}  // namespace dravent
