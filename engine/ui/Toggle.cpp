/*
 * Keeps an on/off value and its check graphic in step, flipping on clicks while active and
 * interactable.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    Field(v, "isOn", _isOn);
    Field(v, "graphic", _graphic);
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    // Value and graphic are updated before the event, so listeners see the new state.
    SetIsOnWithoutNotify(on);
    _onValueChanged.Raise(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* graphic = _graphic.Get()) graphic->SetEnabled(_isOn);
}

void Toggle::OnCreate() {
    Selectable::OnCreate();
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace engine
