#include "framework/scenes/DefaultLoadingCanvas.h"

namespace dravent {

void DefaultLoadingCanvas::Reflect(engine::FieldVisitor& v) {
    LoadingCanvas::Reflect(v);
    engine::Field(v, "_loadingBar", _loadingBar);
}

void DefaultLoadingCanvas::SetFill(float amount) {
    engine::UiImage* bar = _loadingBar.Get();
    if (!bar) return;
    // A scene file cannot name an image's type (its "type" key names the component), and a bar
    // is drawn filled.
    if (bar->GetType() != engine::ImageType::Filled) bar->SetType(engine::ImageType::Filled);
    bar->SetFillAmount(amount);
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
