#pragma once
#include "framework/ui/ButtonAction.h"
#include "game/contracts/SceneName.h"

namespace dravent {

// Changes to its scene in the background on a click.
class SceneButton : public ButtonAction {
    ENGINE_COMPONENT(SceneButton)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnClick() override;

    void SetSceneName(game::SceneName sceneName) { _sceneName = sceneName; }

private:
    game::SceneName _sceneName = game::SceneName::Game;
};

}  // namespace dravent
