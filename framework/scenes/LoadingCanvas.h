#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/PointerHandlers.h"
#include "framework/scenes/ILoadingCanvas.h"
#include "framework/scenes/ISceneLoadEndedListener.h"
#include "framework/scenes/ISceneLoadPercentChangedListener.h"
#include "framework/scenes/ISceneLoadStartedListener.h"
#include "framework/ui/UIElement.h"

namespace dravent {

// The loading screen of scene changes. A change that ends within kShowAfter seconds never
// shows it (a screen that flashes for a few frames cannot be read); a longer one shows it from
// then until the change has ended (whatever the result) and it has been up for at least
// kShortestShow seconds. Times are unscaled. One per run, kept across scene loads and
// subscribed to the scene manager for the whole run; a second one removes its object.
//
// A press on it is the player asking to go on: once the change has ended it goes at once,
// and while loading it goes the moment the change ends. The press goes no further: what lies
// beneath has not been seen yet.
class LoadingCanvas : public UIElement,
                      public ILoadingCanvas,
                      public ISceneLoadStartedListener,
                      public ISceneLoadPercentChangedListener,
                      public ISceneLoadEndedListener,
                      public engine::PointerDownHandler {
    ENGINE_COMPONENT(LoadingCanvas)
public:
    static constexpr double kShowAfter = 0.25;
    static constexpr double kShortestShow = 0.5;

    static ILoadingCanvas* Instance();

    void OnSceneLoadStartedHandler(game::SceneName sceneName) final;
    void OnSceneLoadPercentChangedHandler(float percent) final;
    void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, game::SceneName sceneName) final;
    void OnPointerDown(const engine::PointerEventData& data) final;

protected:
    void OnAwakeHandler() override;
    void OnDestroyHandler() override;
    // What a derived canvas shows of each stage.
    virtual void OnSceneLoadStarted(game::SceneName) {}
    virtual void OnSceneLoadPercentChanged(float) {}
    virtual void OnSceneLoadEnded(LoadSceneResult, game::SceneName) {}

private:
    static LoadingCanvas* _instance;

    double Now() const;
    void SetShown(bool shown);
    engine::Routine HideOnceRead();

    bool _loading = false;
    bool _askedToGo = false;  // pressed while this change loads
    double _loadStartedAt = 0;
    double _shownAt = 0;
    engine::RoutineHandle _hideRoutine;

    engine::Event<game::SceneName>::Id _startedListener = 0;
    engine::Event<float>::Id _percentListener = 0;
    engine::Event<LoadSceneResult, game::SceneName>::Id _endedListener = 0;
};

}  // namespace dravent
