#pragma once
#include "engine/ui/UiImage.h"
#include "framework/scenes/LoadingCanvas.h"

namespace dravent {

// A loading screen with a filled bar: empty at the start, the load's progress while it runs,
// full at the end.
class DefaultLoadingCanvas : public LoadingCanvas {
    ENGINE_COMPONENT(DefaultLoadingCanvas)
public:
    void Reflect(engine::FieldVisitor& v) override;
    engine::UiImage* LoadingBar() const { return _loadingBar.Get(); }
    void SetLoadingBar(engine::UiImage* bar) { _loadingBar = bar; }

protected:
    void OnSceneLoadStarted(game::SceneName sceneName) override;
    void OnSceneLoadPercentChanged(float percent) override;
    void OnSceneLoadEnded(LoadSceneResult loadSceneResult, game::SceneName sceneName) override;

private:
    void SetFill(float amount);

    engine::Ref<engine::UiImage> _loadingBar;
};

}  // namespace dravent
