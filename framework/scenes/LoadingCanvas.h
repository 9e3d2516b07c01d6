#pragma once
#include "framework/scenes/ILoadingCanvas.h"
#include "framework/scenes/ISceneLoadEndedListener.h"
#include "framework/scenes/ISceneLoadPercentChangedListener.h"
#include "framework/scenes/ISceneLoadStartedListener.h"
#include "framework/ui/UIElement.h"

namespace dravent {

// The loading screen: shown when a scene change starts, hidden when it ends, whatever the
// result. One per run, kept across scene loads and subscribed to the scene manager for the
// whole run; a second one removes its object.
class LoadingCanvas : public UIElement,
                      public ILoadingCanvas,
                      public ISceneLoadStartedListener,
                      public ISceneLoadPercentChangedListener,
                      public ISceneLoadEndedListener {
    ENGINE_COMPONENT(LoadingCanvas)
public:
    static ILoadingCanvas* Instance();

    void OnSceneLoadStartedHandler(game::SceneName sceneName) final;
    void OnSceneLoadPercentChangedHandler(float percent) final;
    void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, game::SceneName sceneName) final;

protected:
    void OnAwakeHandler() override;
    void OnDestroyHandler() override;
    // What a derived canvas shows of each stage.
    virtual void OnSceneLoadStarted(game::SceneName) {}
    virtual void OnSceneLoadPercentChanged(float) {}
    virtual void OnSceneLoadEnded(LoadSceneResult, game::SceneName) {}

private:
    static LoadingCanvas* _instance;

    engine::Event<game::SceneName>::Id _startedListener = 0;
    engine::Event<float>::Id _percentListener = 0;
    engine::Event<LoadSceneResult, game::SceneName>::Id _endedListener = 0;
};

}  // namespace dravent
