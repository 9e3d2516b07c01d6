/*
 * Passes a click on to the event's listeners only while the button can be used.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) _onClick.Raise();
}

}  // namespace engine
