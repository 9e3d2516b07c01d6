#pragma once
#include "engine/core/SceneObject.h"
#include "framework/ui/ButtonAction.h"

namespace dravent {

// Turns a scene object's own active flag over on every click.
class SceneObjectToggleButton : public ButtonAction {
    ENGINE_COMPONENT(SceneObjectToggleButton)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnClick() override;

    void SetTarget(engine::SceneObject* target) { _goToActivate = target; }

private:
    engine::Ref<engine::SceneObject> _goToActivate;
};

}  // namespace dravent
