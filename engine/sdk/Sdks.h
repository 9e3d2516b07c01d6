#pragma once
#include "engine/core/WorldModule.h"
#include "engine/sdk/EventJournal.h"
#include "engine/sdk/LocalAdsNetwork.h"
#include "engine/sdk/LocalAnalytics.h"
#include "engine/sdk/LocalAppEvents.h"

namespace engine {

// The SDK facades the game talks to, with their local back ends, driven by the frame on
// unscaled time: ads keep counting down while the game's time scale is 0.
class Sdks final : public WorldModule {
public:
    explicit Sdks(World& world, LocalAdsSettings adsSettings = {});

    IAnalytics& Analytics() { return _analytics; }
    IAppEvents& AppEvents() { return _appEvents; }
    IAdsFacade& Ads() { return _ads; }
    // The local network's own switches: SetEnabled (--ads off) and SetPresenter.
    LocalAdsNetwork& LocalAds() { return _ads; }
    const EventJournal& Journal() const { return _journal; }
    EventJournal& Journal() { return _journal; }

    void OnUpdate() override;

private:
    EventJournal _journal;
    LocalAnalytics _analytics;
    LocalAppEvents _appEvents;
    LocalAdsNetwork _ads;
};

}  // namespace engine
