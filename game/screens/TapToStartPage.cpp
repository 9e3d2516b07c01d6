#include "game/screens/TapToStartPage.h"

#include "engine/ui/Button.h"
#include "game/core/GameManager.h"

namespace game {

void TapToStartPage::Reflect(engine::FieldVisitor& v) {
    Page::Reflect(v);
    engine::Field(v, "_tapToStartButton", _tapToStartButton);
}

void TapToStartPage::ListenToButtons() {
    Listen(_tapToStartButton.Get(), "_tapToStartButton", &TapToStartPage::TapToStart);
}

void TapToStartPage::TapToStart() {
    // Entering the state that is already current does nothing: a second tap starts no level.
    if (GameManager* game = Game("TapToStartPage._tapToStartButton"))
        game->SetCurrentGameState(Enums::GameStateType::Gameplay);
}

}  // namespace game
