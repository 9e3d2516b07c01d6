#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/startup/ILoadableService.h"
#include "framework/startup/LoadableMonoService.h"
#include "game/contracts/SceneName.h"

namespace dravent {

// The start-up scene's one job: bring up the core services, then the scene's own loadable
// services (those listed as templates all started together, then each ordered one after its
// predecessor has loaded), then change to the scene to load and remove itself. A start-up scene
// loaded a second time removes its initializer at once.
class Initializer : public engine::Component {
    ENGINE_COMPONENT(Initializer)
public:
    Initializer();
    void Reflect(engine::FieldVisitor& v) override;

    // Whether the start-up has finished in the running world.
    static bool InitializationComplete();

    game::SceneName SceneToLoad() const { return _sceneToLoad; }
    void SetSceneToLoad(game::SceneName sceneName) { _sceneToLoad = sceneName; }
    std::vector<engine::Ref<LoadableMonoService>>& AsyncLoadableServiceTemplates() {
        return _asyncLoadableServiceTemplates;
    }
    std::vector<engine::Ref<LoadableMonoService>>& OrderedLoadableServices() {
        return _orderedLoadableServices;
    }
    const std::vector<std::unique_ptr<ILoadableService>>& LoadableCoreServices() const {
        return _loadableCoreServices;
    }

    void OnStart() override;

private:
    engine::Routine LoadServicesRoutine();
    void OnAllServicesLoaded();
    // An empty slot of a scene-set list is reported and skipped.
    LoadableMonoService* Entry(std::vector<engine::Ref<LoadableMonoService>>& list, size_t slot,
                               const char* listName);

    bool _logToUI = false;
    game::SceneName _sceneToLoad = game::SceneName::Game;
    std::vector<engine::Ref<LoadableMonoService>> _asyncLoadableServiceTemplates;
    std::vector<engine::Ref<LoadableMonoService>> _orderedLoadableServices;
    std::vector<std::unique_ptr<ILoadableService>> _loadableCoreServices;
};

}  // namespace dravent
