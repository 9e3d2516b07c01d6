#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/screens/GamePage.h"

namespace game {

// Shown at once on a loss; its button retries the same level.
class LosePage : public GamePage {
    ENGINE_COMPONENT(LosePage)
public:
    void Reflect(engine::FieldVisitor& v) override;

    engine::Button* ReloadButton() const { return _reloadButton.Get(); }
    void SetReloadButton(engine::Button* button) { _reloadButton = button; }

    // What the button does: an interstitial when one is due, then the same level again. Only
    // while the state is Lose.
    static void Reload();

protected:
    void ListenToButtons() override;

private:
    engine::Ref<engine::Button> _reloadButton;
};

}  // namespace game
