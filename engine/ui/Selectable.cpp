/*
 * Tracks whether a control is pressed and usable, and shows that as a tint on a graphic. Pointer
 * events and setters record the state and mark the canvas changed; the colour itself is chosen
 * later, in UpdateVisual.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::Reflect(FieldVisitor& v) {
    Field(v, "interactable", _interactable);
    Field(v, "targetGraphic", _targetGraphic);
    Field(v, "normalColor", _normalColor);
    Field(v, "pressedColor", _pressedColor);
    Field(v, "disabledColor", _disabledColor);
}

void Selectable::SetInteractable(bool v) {
    if (v != _interactable) MarkCanvasChanged(*this);
    _interactable = v;
    // Pressing is refused while not interactable, so a press already under way ends too.
    if (!v) SetPressed(false);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    MarkCanvasChanged(*this);
}

void Selectable::SetColor(Color& field, const Color& c) {
    if (field == c) return;
    field = c;
    MarkCanvasChanged(*this);
}

// The tint follows the state when the canvas next builds its draw list.
void Selectable::SetPressed(bool pressed) {
    if (pressed == _pressed) return;
    _pressed = pressed;
    MarkCanvasChanged(*this);
}

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (const CanvasGroup* group = t->Owner().GetComponent<CanvasGroup>()) {
            // One enabled group that says no is enough, at any height; disabled groups have no
            // say.
            if (group->Enabled() && !group->Interactable()) return false;
        }
    }
    return true;
}

void Selectable::UpdateVisual(bool groupsInteractable) {
    Graphic* graphic = _targetGraphic.Get();
    if (!graphic) return;
    // The disabled colour wins over the pressed one.
    if (!_interactable || !groupsInteractable) {
        graphic->SetTint(_disabledColor);
    } else {
        graphic->SetTint(_pressed ? _pressedColor : _normalColor);
    }
}

void Selectable::OnCreate() {
    // A graphic that is already set is kept.
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    SetPressed(false);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) SetPressed(true);
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // No IsInteractable check: a group may have been switched off during the press, which must
    // still end.
    SetPressed(false);
}

}  // namespace engine
