#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/screens/GamePage.h"

namespace game {

// The first screen: its one button starts play.
class TapToStartPage : public GamePage {
    ENGINE_COMPONENT(TapToStartPage)
public:
    void Reflect(engine::FieldVisitor& v) override;

    engine::Button* TapToStartButton() const { return _tapToStartButton.Get(); }
    void SetTapToStartButton(engine::Button* button) { _tapToStartButton = button; }

    // What the button does.
    static void TapToStart();

protected:
    void ListenToButtons() override;

private:
    engine::Ref<engine::Button> _tapToStartButton;
};

}  // namespace game
