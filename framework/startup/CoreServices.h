#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "framework/scenes/LoadingCanvas.h"
#include "framework/startup/ILoadableService.h"
#include "framework/ui/UiEventSystem.h"

namespace dravent {

// The framework's own services: one kept object per service, made in a fixed order (the data
// service before the audio controller reads the stored volumes, the master volume before the
// pooled streams subscribe to it), then the settings asset, the loading screen and the UI
// event system. Loaded once the scene manager, the loading screen and the event system exist.
class CoreServices final : public ILoadableService {
public:
    // Resource name of the UI event system's template.
    static constexpr std::string_view EVENT_SYSTEM_PATH_ = "Prefabs/EventSystem";

    // One service: its object's name and what it adds to that object.
    struct Service {
        std::string_view name;
        void (*add)(engine::SceneObject& object);
    };
    static const std::vector<Service>& Services();

    void StartLoad(engine::Component& caller) override;
    bool IsLoaded() override;

    LoadingCanvas* GetLoadingCanvas() const { return _loadingCanvas.Get(); }
    UiEventSystem* GetEventSystem() const { return _eventSystem.Get(); }

private:
    engine::Routine LoadRoutine(engine::World& world);

    engine::Ref<UiEventSystem> _eventSystem;
    engine::Ref<LoadingCanvas> _loadingCanvas;
};

}  // namespace dravent
