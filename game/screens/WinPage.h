#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/screens/GamePage.h"

namespace game {

// Shown after the win flight; continuing plays the next level.
class WinPage : public GamePage {
    ENGINE_COMPONENT(WinPage)
public:
    void Reflect(engine::FieldVisitor& v) override;

    engine::Button* ContinueButton() const { return _continueButton.Get(); }
    void SetContinueButton(engine::Button* button) { _continueButton = button; }

    // What the button does: an interstitial when one is due, then the next level, which also
    // counts towards the next change of scenery. Only while the state is Win, so that a second
    // click cannot skip a level.
    static void Continue();

protected:
    void ListenToButtons() override;

private:
    engine::Ref<engine::Button> _continueButton;
};

}  // namespace game
