#include "framework/scenes/DefaultLoadingCanvas.h"

namespace dravent {

void DefaultLoadingCanvas::Reflect(engine::FieldVisitor& v) {
    LoadingCanvas::Reflect(v);
    engine::Field(v, "_loadingBar", _loadingBar);
}

void DefaultLoadingCanvas::SetFill(float amount) {
    if (engine::Image* bar = _loadingBar.Get()) bar->SetFillAmount(amount);
}

void DefaultLoadingCanvas::OnSceneLoadStarted(game::SceneName) {
    SetFill(0);
}
void DefaultLoadingCanvas::OnSceneLoadPercentChanged(float percent) {
    SetFill(percent);
}
void DefaultLoadingCanvas::OnSceneLoadEnded(LoadSceneResult, game::SceneName) {
    SetFill(1);
}

}  // namespace dravent
