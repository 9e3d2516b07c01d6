#pragma once
#include "engine/core/Component.h"
#include "framework/startup/ILoadableService.h"

namespace dravent {

// A loadable service that lives in a scene, listed in the start-up scene's initializer.
class LoadableMonoService : public engine::Component, public ILoadableService {
public:
    void StartLoad(engine::Component& caller) override = 0;
    bool IsLoaded() override = 0;
};

}  // namespace dravent
