/*
 * Registers the interior and scenery components, together with the animation support that
 * characters need, in the world's component registry. A new component of this group needs its own
 * Register call here to become known to scene files.
 */
#include "game/interior/InteriorComponents.h"

#include "engine/anim/Animations.h"
#include "engine/core/World.h"
#include "engine/serial/AssetDatabase.h"
#include "game/interior/BackgroundController.h"
#include "game/interior/CharacterFurniture.h"
#include "game/interior/EnvironmentElement.h"
#include "game/interior/Furniture.h"
#include "game/interior/FurnituresController.h"
#include "game/interior/GarageFurnitureController.h"
#include "game/interior/IconsScreanshot.h"
#include "game/interior/ProgressBar.h"
#include "game/interior/Sky.h"

namespace game {

void RegisterInteriorComponents(engine::World& world) {
    engine::ComponentRegistry& registry = world.Components();
    registry.Register<Furniture>();
    registry.Register<CharacterFurniture>();
    // Characters are animated: their animators, clips and state machines come with them.
    engine::RegisterAnimComponents(world);
    // The asset database is optional; without it only the animation asset types are left out and
    // the components are still registered.
    if (auto* assets = world.FindModule<engine::AssetDatabase>())
        engine::Animations::RegisterAssets(*assets);
    registry.Register<FurnituresController>();
    // Registered separately from its base class, as each concrete type has its own entry.
    registry.Register<GarageFurnitureController>();
    registry.Register<BackgroundController>();
    registry.Register<Sky>();
    registry.Register<EnvironmentElement>();
    registry.Register<ProgressBar>();
    registry.Register<IconsScreanshot>();
}

}  // namespace game
