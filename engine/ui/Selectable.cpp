#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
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
    _interactable = v;
    if (!v) _pressed = false;
}

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (const CanvasGroup* group = t->Owner().GetComponent<CanvasGroup>()) {
            if (group->Enabled() && !group->Interactable()) return false;
        }
    }
    return true;
}

void Selectable::UpdateVisual(bool groupsInteractable) {
    Graphic* graphic = _targetGraphic.Get();
    if (!graphic) return;
    if (!_interactable || !groupsInteractable) {
        graphic->SetTint(_disabledColor);
    } else {
        graphic->SetTint(_pressed ? _pressedColor : _normalColor);
    }
}

void Selectable::OnCreate() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    _pressed = false;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) _pressed = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
}

}  // namespace engine
