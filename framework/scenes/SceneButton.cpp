/*
 * Passes a click on to the scene manager as a background change; without a manager the click does
 * nothing.
 */
#include "framework/scenes/SceneButton.h"

#include "framework/scenes/SceneManager.h"

namespace dravent {

void SceneButton::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_sceneName", _sceneName);
}

void SceneButton::OnClick() {
    if (ISceneManager* scenes = SceneManager::Instance()) scenes->ChangeScene(_sceneName, true);
}

}  // namespace dravent
