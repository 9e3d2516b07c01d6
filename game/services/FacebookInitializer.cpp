#include "game/services/FacebookInitializer.h"

#include "engine/core/World.h"
#include "engine/sdk/Sdks.h"

namespace game {

void FacebookInitializer::StartLoad(engine::Component&) {
    engine::World* world = &GetWorld();
    // The callback may come after this service's scene is gone; the world outlives it.
    world->Module<engine::Sdks>().AppEvents().Initialize(
        [world] { world->Log().Info("Facebook initialized."); });
}

bool FacebookInitializer::IsLoaded() {
    return GetWorld().Module<engine::Sdks>().AppEvents().IsInitialized();
}

}  // namespace game
