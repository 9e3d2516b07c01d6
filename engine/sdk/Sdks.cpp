/*
 * Builds the local back ends around one shared event journal and, each frame, updates app events
 * and then ads.
 */
#include "engine/sdk/Sdks.h"

#include "engine/core/World.h"

namespace engine {

Sdks::Sdks(World& world, LocalAdsSettings adsSettings)
    : WorldModule(world),
      _journal(world),
      _analytics(_journal),
      _appEvents(_journal),
      _ads(world.Log(), std::move(adsSettings)) {}

void Sdks::OnUpdate() {
    _appEvents.Update();
    _ads.Update(GetWorld().GetTime().UnscaledNow());
}

}  // namespace engine
