/*
 * Registers InputController with the component registry of the world it is given.
 */
#include "framework/input/InputComponents.h"

#include "engine/core/World.h"
#include "framework/input/InputController.h"

namespace dravent {

void RegisterInputComponents(engine::World& world) {
    world.Components().Register<InputController>();
}

}  // namespace dravent
