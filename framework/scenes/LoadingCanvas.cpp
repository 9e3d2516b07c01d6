/*
 * Shows and hides the loading screen by following the scene manager's started, progress and ended
 * events. The subscriptions are made on awake, so the scene manager must exist by then. The screen
 * is brought up only from a progress report, so a change made at once, which raises none, does not
 * show it. It goes on a press or through a timed routine, whichever comes first.
 */
#include "framework/scenes/LoadingCanvas.h"

#include "engine/core/Trace.h"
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
    // The scene manager may be gone first; its events went with it, so there is nothing to
    // unsubscribe from.
    if (ISceneManager* scenes = SceneManager::Instance()) {
        scenes->OnSceneLoadStartedEvent().Remove(_startedListener);
        scenes->OnSceneLoadPercentChangedEvent().Remove(_percentListener);
        scenes->OnSceneLoadEndedEvent().Remove(_endedListener);
    }
    ServiceInstance::Release(_instance, *this);
}

double LoadingCanvas::Now() const {
    return GetWorld().GetTime().UnscaledNow();
}

void LoadingCanvas::SetShown(bool shown) {
    if (shown) _shownAt = Now();
    Show(shown, false);
    if (auto* trace = GetWorld().FindModule<engine::Trace>())
        trace->Write("loading_canvas", {{"shown", shown}});
}

void LoadingCanvas::OnSceneLoadStartedHandler(game::SceneName sceneName) {
    OnSceneLoadStarted(sceneName);
    _loading = true;  // a canvas still up from the last change stays for this one
    _askedToGo = false;
    _loadStartedAt = Now();
}

void LoadingCanvas::OnSceneLoadPercentChangedHandler(float percent) {
    OnSceneLoadPercentChanged(percent);
    // With a start at 10.0, a report at 10.2 does nothing and one at 10.3 shows the screen.
    if (_loading && !Shown() && Now() - _loadStartedAt >= kShowAfter) SetShown(true);
}

void LoadingCanvas::OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult,
                                            game::SceneName sceneName) {
    OnSceneLoadEnded(loadSceneResult, sceneName);
    _loading = false;
    if (!Shown()) return;
    if (_askedToGo) {
        SetShown(false);
    } else if (!GetWorld().Routines().IsRunning(_hideRoutine)) {
        // A routine left waiting by an earlier change serves this one too, so only one runs at a
        // time.
        _hideRoutine = StartRoutine(HideOnceRead());
    }
}

void LoadingCanvas::OnPointerDown(const engine::PointerEventData&) {
    if (!Shown()) return;
    if (_loading)
        _askedToGo = true;
    else
        SetShown(false);
}

// Shown at 10.3 with the change over at 10.4, the screen stays until 10.8. _shownAt is read anew
// each frame, and the state is checked after the wait: a new change may be loading, whose own end
// will see to the hiding, or a press may have hidden the screen already.
engine::Routine LoadingCanvas::HideOnceRead() {
    while (Now() < _shownAt + kShortestShow) co_await engine::WaitFrame{};
    if (!_loading && Shown()) SetShown(false);
}

}  // namespace dravent
