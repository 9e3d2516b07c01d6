#pragma once
#include "framework/startup/LoadableMonoService.h"

namespace game {

// Start-up service: initialises the app-events service and waits until it reports itself up.
class FacebookInitializer : public dravent::LoadableMonoService {
    ENGINE_COMPONENT(FacebookInitializer)
public:
    void StartLoad(engine::Component& caller) override;
    bool IsLoaded() override;
};

}  // namespace game
