/*
 * Fits a root canvas's rect to the screen and tracks when its tree needs a new layout and draw
 * list. Enabling adds the canvas to the UiSystem module and disabling removes it. Changes further
 * down arrive through MarkCanvasChanged, which flags the outermost enabled canvas, because nested
 * canvases draw as part of that one.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNames.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Reflect(FieldVisitor& v) {
    Field(v, "sortOrder", _sortOrder);
    Field(v, "scaler", _scaler);
}

void Canvas::SetSortOrder(int order) {
    if (order == _sortOrder) return;
    _sortOrder = order;
    _changed = true;
    if (IsActiveAndEnabled()) GetWorld().Module<UiSystem>().SortCanvases();
}

RectTransform* Canvas::GetRectTransform() const {
    return RectTransform::Of(&GetTransform());
}

// A disabled canvas above does not count, so switching an outer canvas off makes this one a root.
bool Canvas::IsRoot() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (const Canvas* outer = t->Owner().GetComponent<Canvas>(); outer && outer->Enabled()) {
            return false;
        }
    }
    return true;
}

void Canvas::FitToScreen(const Vec2& screenSize) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    _scaleFactor = _scaler.ScaleFactor(screenSize);
    // At scale 2 a 1080 x 2400 screen gives a centre of (540, 1200) and a canvas of 540 x 1200
    // units, which the local scale below brings back to full screen size.
    const RectAnchors wanted{
        {0, 0}, {0, 0}, {0.5f, 0.5f}, screenSize * 0.5f, screenSize / _scaleFactor};
    if (rect->Anchors() != wanted) rect->SetAnchors(wanted);
    const Vec3 scale{_scaleFactor, _scaleFactor, 1};
    if (rect->LocalScale() != scale) rect->SetLocalScale(scale);
    if (rect->LocalRotation() != kIdentity) rect->SetLocalRotation(kIdentity);
}

// The walk goes on past the first match, so the canvas kept last is the outermost; one on `t`
// itself counts too.
Canvas* RootCanvasOf(const Transform& t) {
    Canvas* root = nullptr;
    for (const Transform* at = &t; at; at = at->Parent())
        if (Canvas* canvas = at->Owner().GetComponent<Canvas>(); canvas && canvas->Enabled())
            root = canvas;
    return root;
}

void MarkCanvasChanged(const Component& component) {
    if (Canvas* canvas = RootCanvasOf(component.GetTransform())) canvas->MarkChanged();
}

void Canvas::OnCreate() {
    // Bad values are already replaced by defaults when this logs.
    if (Result<void> repaired = _scaler.Repair(); !repaired) {
        GetWorld().Log().Error("UI: canvas '" + ObjectPath(Owner()) +
                               "': " + repaired.ErrorMessage());
    }
    if (!GetRectTransform()) {
        GetWorld().Log().Error("UI: canvas '" + ObjectPath(Owner()) +
                               "' has no rect transform; it will not be drawn");
    }
}

void Canvas::OnEnable() {
    _changed = true;
    GetWorld().Module<UiSystem>().AddCanvas(*this);
}
void Canvas::OnDisable() {
    GetWorld().Module<UiSystem>().RemoveCanvas(*this);
}

}  // namespace engine
