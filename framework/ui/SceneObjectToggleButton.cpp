/*
 * Each click writes back the opposite of the target's own active flag; without a target it does
 * nothing.
 */
#include "framework/ui/SceneObjectToggleButton.h"

namespace dravent {

void SceneObjectToggleButton::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_goToActivate", _goToActivate);
}

void SceneObjectToggleButton::OnClick() {
    if (engine::SceneObject* target = _goToActivate.Get()) target->SetActive(!target->ActiveSelf());
}

}  // namespace dravent
