#include "framework/scenes/LoadingCanvas.h"

#include "engine/core/World.h"
#include "framework/scenes/SceneManager.h"
#include "framework/util/ServiceInstance.h"

namespace dravent {

LoadingCanvas* LoadingCanvas::_instance = nullptr;

ILoadingCanvas* LoadingCanvas::Instance() {
    return _instance;
}

void LoadingCanvas::OnAwakeHandler() {
    if (!ServiceInstance::Claim(_instance, *this)) return;
    ISceneManager* scenes = SceneManager::Instance();
    if (!scenes) {
        GetWorld().Log().Error("LoadingCanvas on '" + Owner().Name() +
                               "': there is no SceneManager to follow; it will never show");
        return;
    }
    _startedListener = scenes->OnSceneLoadStartedEvent().Add(
        [this](game::SceneName name) { OnSceneLoadStartedHandler(name); });
    _percentListener = scenes->OnSceneLoadPercentChangedEvent().Add(
        [this](float percent) { OnSceneLoadPercentChangedHandler(percent); });
    _endedListener =
        scenes->OnSceneLoadEndedEvent().Add([this](LoadSceneResult result, game::SceneName name) {
            OnSceneLoadEndedHandler(result, name);
        });
}

void LoadingCanvas::OnDestroyHandler() {
    if (ISceneManager* scenes = SceneManager::Instance()) {
        scenes->OnSceneLoadStartedEvent().Remove(_startedListener);
        scenes->OnSceneLoadPercentChangedEvent().Remove(_percentListener);
        scenes->OnSceneLoadEndedEvent().Remove(_endedListener);
    }
    ServiceInstance::Release(_instance, *this);
}

void LoadingCanvas::OnSceneLoadStartedHandler(game::SceneName sceneName) {
    OnSceneLoadStarted(sceneName);
    Show(true, false);
}

void LoadingCanvas::OnSceneLoadPercentChangedHandler(float percent) {
    OnSceneLoadPercentChanged(percent);
}

void LoadingCanvas::OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult,
                                            game::SceneName sceneName) {
    OnSceneLoadEnded(loadSceneResult, sceneName);
    Show(false, false);
}

}  // namespace dravent
