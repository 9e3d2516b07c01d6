#include "game/services/AnalyticsInitializer.h"

#include "engine/core/World.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void AnalyticsInitializer::StartLoad(engine::Component&) {
    // A start-up run again in the same process finds the manager of the first: a second one
    // would remove itself at once and this service would never report loaded.
    if (AnalyticsManager* running = AnalyticsManager::Instance()) {
        _analytics = running;
        return;
    }
    engine::SceneObject& object = GetWorld().CreateObject("AnalyticsManager");
    _analytics = &object.AddComponent<AnalyticsManager>();
}

bool AnalyticsInitializer::IsLoaded() {
    return static_cast<bool>(_analytics);
}

}  // namespace game
