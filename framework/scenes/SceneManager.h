#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/scenes/ISceneManager.h"

namespace engine {
class SceneLoadOperation;
}

namespace dravent {

// Changes scenes through the engine's asset database, at once or in the background, and
// reports started, progress (background only) and ended. A new change interrupts a background
// load in progress. One per run, kept across scene loads; a second one removes its object.
class SceneManager final : public engine::Component, public ISceneManager {
    ENGINE_COMPONENT(SceneManager)
public:
    static ISceneManager* Instance();

    std::optional<game::SceneName> CurrentScene() const override;
    StartedEvent& OnSceneLoadStartedEvent() override { return _onSceneLoadStartedEvent; }
    PercentChangedEvent& OnSceneLoadPercentChangedEvent() override {
        return _onSceneLoadPercentChangedEvent;
    }
    EndedEvent& OnSceneLoadEndedEvent() override { return _onSceneLoadEndedEvent; }
    void ChangeScene(game::SceneName sceneName, bool async) override;
    bool IsLoading() const { return !_loadRoutine.IsNull(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine LoadAsyncScene(game::SceneName sceneName);
    void Fail(game::SceneName sceneName, const std::string& why);

    static SceneManager* _instance;

    engine::RoutineHandle _loadRoutine;
    std::shared_ptr<engine::SceneLoadOperation> _loadOperation;
    StartedEvent _onSceneLoadStartedEvent;
    PercentChangedEvent _onSceneLoadPercentChangedEvent;
    EndedEvent _onSceneLoadEndedEvent;
};

}  // namespace dravent
