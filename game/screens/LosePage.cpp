/*
 * Retries the lost level from a single button. Reload first leaves the end page, then has the
 * controller load the level again, and then asks for the Gameplay state.
 */
#include "game/screens/LosePage.h"

#include "engine/ui/Button.h"
#include "game/core/Crane.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayController.h"

namespace game {

void LosePage::Reflect(engine::FieldVisitor& v) {
    Page::Reflect(v);
    engine::Field(v, "_reloadButton", _reloadButton);
}

void LosePage::ListenToButtons() {
    Listen(_reloadButton.Get(), "_reloadButton", &LosePage::Reload);
}

void LosePage::Reload() {
    constexpr const char* kButton = "LosePage._reloadButton";
    GameManager* game = LeaveEndPage(kButton, Enums::GameStateType::Lose);
    // Null means the page was not left, so neither the level nor the state is touched.
    if (!game) return;
    With(game->GameplayController(), kButton, "GameplayController",
         [](GameplayController& controller) { controller.ReloadLevel(); });
    game->SetCurrentGameState(Enums::GameStateType::Gameplay);
}

}  // namespace game
