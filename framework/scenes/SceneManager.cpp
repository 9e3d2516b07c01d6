/*
 * Carries out scene changes through the asset database and tells listeners of each stage. A change
 * raises started, then progress if it runs in the background, then ended with its result.
 * _loadRoutine marks a background load in progress and _loadOperation is what cancels it; both are
 * cleared when the load ends or is interrupted.
 */
#include "framework/scenes/SceneManager.h"

#include "engine/core/World.h"
#include "engine/serial/AssetDatabase.h"
#include "framework/util/ServiceInstance.h"

namespace dravent {

SceneManager* SceneManager::_instance = nullptr;

ISceneManager* SceneManager::Instance() {
    return _instance;
}

void SceneManager::OnCreate() {
    ServiceInstance::Claim(_instance, *this);
}

void SceneManager::OnDestroy() {
    if (_loadOperation) _loadOperation->Cancel();
    ServiceInstance::Release(_instance, *this);
}

std::optional<game::SceneName> SceneManager::CurrentScene() const {
    game::SceneName name;
    if (engine::StringToEnum(GetWorld().ActiveScene().Name(), name)) return name;
    return std::nullopt;
}

void SceneManager::Fail(game::SceneName sceneName, const std::string& why) {
    GetWorld().Log().Error("Scene '" + std::string(engine::EnumToString(sceneName)) +
                           "' could not be loaded: " + why);
    _onSceneLoadEndedEvent.Raise(LoadSceneResult::Failed, sceneName);
}

void SceneManager::ChangeScene(game::SceneName sceneName, bool async) {
    if (!_loadRoutine.IsNull()) {
        // The old load is stopped and reported before the new one is announced, so listeners see
        // Interrupted first and started after it.
        StopRoutine(_loadRoutine);
        _loadRoutine = {};
        if (_loadOperation) _loadOperation->Cancel();
        _loadOperation.reset();
        _onSceneLoadEndedEvent.Raise(LoadSceneResult::Interrupted, sceneName);
    }
    _onSceneLoadStartedEvent.Raise(sceneName);

    if (async) {
        // A handle kept after its routine had ended would leave IsLoading true and make the next
        // change report an interruption.
        const engine::RoutineHandle handle = StartRoutine(LoadAsyncScene(sceneName));
        // The first step runs inside StartRoutine and may already have ended the load.
        if (GetWorld().Routines().IsRunning(handle)) _loadRoutine = handle;
        return;
    }
    const auto loaded =
        GetWorld().Module<engine::AssetDatabase>().LoadScene(engine::EnumToString(sceneName));
    if (!loaded) return Fail(sceneName, loaded.ErrorMessage());
    _onSceneLoadEndedEvent.Raise(LoadSceneResult::Success, sceneName);
}

engine::Routine SceneManager::LoadAsyncScene(game::SceneName sceneName) {
    auto operation =
        GetWorld().Module<engine::AssetDatabase>().LoadSceneAsync(engine::EnumToString(sceneName));
    _loadOperation = operation;
    while (!operation->IsDone()) {
        _onSceneLoadPercentChangedEvent.Raise(operation->Progress());
        co_await engine::WaitFrame{};
    }
    // Cleared before the ended event, so that a listener changing scenes from it starts afresh
    // instead of interrupting a finished load; the local operation still holds the outcome.
    _loadRoutine = {};
    _loadOperation.reset();
    if (!operation->Outcome()) {
        Fail(sceneName, operation->Outcome().ErrorMessage());
        co_return;
    }
    _onSceneLoadEndedEvent.Raise(LoadSceneResult::Success, sceneName);
}

}  // namespace dravent
