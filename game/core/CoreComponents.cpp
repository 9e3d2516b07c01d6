/*
 * Registers ten component types, one call each, with the registry of the world it is given, and
 * keeps no state of its own.
 */
#include "game/core/CoreComponents.h"

#include "engine/core/World.h"
#include "game/core/BlocksQueue.h"
#include "game/core/BuildBlock.h"
#include "game/core/BuildStruct.h"
#include "game/core/CameraFraming.h"
#include "game/core/CheatManager.h"
#include "game/core/Crane.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayController.h"
#include "game/core/Level.h"
#include "game/core/WorldManager.h"

namespace game {

void RegisterCoreComponents(engine::World& world) {
    engine::ComponentRegistry& registry = world.Components();
    // Register takes the class as its template argument, so a new component needs both its header
    // included above and a line here.
    registry.Register<GameManager>();
    registry.Register<CheatManager>();
    registry.Register<Crane>();
    registry.Register<BuildBlock>();
    registry.Register<BuildStruct>();
    registry.Register<Level>();
    registry.Register<GameplayController>();
    registry.Register<WorldManager>();
    registry.Register<BlocksQueue>();
    registry.Register<CameraFraming>();
}

}  // namespace game
