/*
 * Builds the two scale tweens that open and close panels. Both start from the panel's current
 * scale, so a caller that wants growth from nothing sets the scale to 0 first.
 */
#include "game/screens/PanelTweens.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

engine::Tween GrowPanelIn(engine::SceneObject& panel, float seconds) {
    return engine::TweenLocalScale(engine::Tweens::Of(panel.GetWorld()), panel.GetTransform(),
                                   engine::Vec3(1), seconds)
        .SetEase(engine::Ease::OutCirc)
        .SetUpdate(true);
}

engine::Tween ShrinkPanelAway(engine::SceneObject& panel, float seconds) {
    // The completion callback holds a Ref, not the plain reference, because the panel may be
    // destroyed before the tween ends.
    engine::Ref<engine::SceneObject> object = &panel;
    return engine::TweenLocalScale(engine::Tweens::Of(panel.GetWorld()), panel.GetTransform(),
                                   engine::Vec3(0), seconds)
        .SetEase(engine::Ease::InCirc)
        .SetUpdate(true)
        .OnComplete([object] {
            if (object) object->SetActive(false);
        });
}

}  // namespace game
