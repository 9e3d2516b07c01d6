/*
 * Registers DataManager with the component registry of the world it is given.
 */
#include "framework/data/RegisterDataComponents.h"

#include "engine/core/World.h"
#include "framework/data/DataManager.h"

namespace dravent {

void RegisterDataComponents(engine::World& world) {
    world.Components().Register<DataManager>();
}

}  // namespace dravent
