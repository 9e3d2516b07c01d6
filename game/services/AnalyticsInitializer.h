#pragma once
#include "engine/core/Object.h"
#include "framework/startup/LoadableMonoService.h"

namespace game {

class AnalyticsManager;

// Start-up service: brings up the analytics manager, which reports the launch at once.
class AnalyticsInitializer : public dravent::LoadableMonoService {
    ENGINE_COMPONENT(AnalyticsInitializer)
public:
    // Creates the scene object "AnalyticsManager" with its manager, unless one already runs.
    void StartLoad(engine::Component& caller) override;
    // True while the manager made here is alive.
    bool IsLoaded() override;

    AnalyticsManager* Analytics() const { return _analytics.Get(); }

private:
    engine::Ref<AnalyticsManager> _analytics;
};

}  // namespace game
