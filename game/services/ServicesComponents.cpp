/*
 * Fills the world's component registry with the game's service types, one Register call for each.
 * It must run before a scene that uses them loads, and a new service needs its own line here.
 */
#include "game/services/ServicesComponents.h"

#include "engine/core/World.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsInitializer.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FacebookInitializer.h"
#include "game/services/GameAudio.h"
#include "game/services/GamePause.h"

namespace game {

void RegisterServicesComponents(engine::World& world) {
    engine::ComponentRegistry& registry = world.Components();
    registry.Register<AdManager>();
    registry.Register<AnalyticsManager>();
    registry.Register<AnalyticsInitializer>();
    registry.Register<FacebookInitializer>();
    registry.Register<GameAudio>();
    registry.Register<GamePause>();
}

}  // namespace game
