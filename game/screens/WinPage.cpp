/*
 * Moves on from a won level when the continue button is pressed. Continue leaves the end page, has
 * the controller load the next level, asks for the Gameplay state and lastly tells the background
 * that a level was passed.
 */
#include "game/screens/WinPage.h"

#include "engine/ui/Button.h"
#include "game/core/Crane.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayController.h"
#include "game/interior/BackgroundController.h"

namespace game {

void WinPage::Reflect(engine::FieldVisitor& v) {
    Page::Reflect(v);
    engine::Field(v, "_continueButton", _continueButton);
}

void WinPage::ListenToButtons() {
    Listen(_continueButton.Get(), "_continueButton", &WinPage::Continue);
}

void WinPage::Continue() {
    constexpr const char* kButton = "WinPage._continueButton";
    GameManager* game = LeaveEndPage(kButton, Enums::GameStateType::Win);
    // Null stops the whole step: no level is skipped and the background does not advance.
    if (!game) return;
    With(game->GameplayController(), kButton, "GameplayController",
         [](GameplayController& controller) { controller.NextLevel(); });
    game->SetCurrentGameState(Enums::GameStateType::Gameplay);
    With(game->BackgroundController(), kButton, "BackgroundController",
         [](BackgroundController& background) { background.LevelPassed(); });
}

}  // namespace game
