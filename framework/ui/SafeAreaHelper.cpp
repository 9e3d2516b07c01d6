#include "framework/ui/SafeAreaHelper.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace dravent {

void SafeAreaHelper::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_screenRect", _screenRect);
}

void SafeAreaHelper::OnCreate() {
    _rt = dynamic_cast<engine::RectTransform*>(&GetTransform());
    _lastScreenSize = {0, 0};
}

void SafeAreaHelper::OnStart() {
    CheckScreenSize();
    GetWorld().Destroy(this);
}

void SafeAreaHelper::CheckScreenSize() {
    engine::UiSystem* ui = GetWorld().FindModule<engine::UiSystem>();
    if (!ui) return;
    const engine::Vec2i screen = ui->ScreenSize();
    if (screen == _lastScreenSize) return;
    _lastScreenSize = screen;
    // A scene's first frame starts before the UI has fitted its canvases to the screen: bring the
    // rects in line first, or the own rect's height is the scene file's, not the screen's.
    ui->UpdateLayout();
    Recalculate(screen, ui->SafeArea());
}

void SafeAreaHelper::Recalculate(const engine::Vec2i& screen, const engine::Rect& safeArea) {
    engine::RectTransform* own = _rt.Get();
    engine::RectTransform* target = _screenRect.Get();
    if (!own || !target || screen.y <= 0) return;
    const float h = static_cast<float>(screen.y);
    const float scale = own->GetRect().height / h;
    const float topGap = h - std::trunc(safeArea.YMax());
    const float bottomInset = scale * safeArea.YMin();
    const float fittedHeight = scale * (h - (safeArea.YMin() + topGap));
    target->SetInsetAndSizeFromParentEdge(engine::RectEdge::Bottom, bottomInset, fittedHeight);
}

}  // namespace dravent
