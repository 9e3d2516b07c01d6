/*
 * Replaces the running level from two debug buttons, restart and next. Each handler hands
 * ReplaceLevel its button's name and a GameplayController member function; ReplaceLevel runs that
 * function on the controller and then asks the game manager for the Gameplay state. OnStart shows
 * or hides both buttons together.
 */
#include "game/screens/GameplayPage.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/Crane.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayController.h"

namespace game {

// The state change is a no-op while play goes on, so the level is replaced in place.
void GameplayPage::ReplaceLevel(const char* button, void (GameplayController::*replace)()) {
    GameManager* game = Game(button);
    if (!game) return;
    With(game->GameplayController(), button, "GameplayController",
         [replace](GameplayController& controller) { (controller.*replace)(); });
    game->SetCurrentGameState(Enums::GameStateType::Gameplay);
}

void GameplayPage::Reflect(engine::FieldVisitor& v) {
    Page::Reflect(v);
    engine::Field(v, "_restart", _restart);
    engine::Field(v, "_next", _next);
}

void GameplayPage::SetButtons(engine::Button* restart, engine::Button* next) {
    _restart = restart;
    _next = next;
}

void GameplayPage::ListenToButtons() {
    Listen(_restart.Get(), "_restart", &GameplayPage::RestartLevel);
    Listen(_next.Get(), "_next", &GameplayPage::NextLevel);
}

void GameplayPage::OnStart() {
    GamePage::OnStart();
    const GameManager* game = GameManager::Instance();
    // A missing game manager counts as not being in test mode, so the buttons are then hidden.
    const bool isTest = game && game->IsTest();
    // Either reference may be unset in the scene; the other button is still switched.
    for (engine::Button* button : {_restart.Get(), _next.Get()})
        if (button) button->Owner().SetActive(isTest);
}

void GameplayPage::RestartLevel() {
    ReplaceLevel("GameplayPage._restart", &GameplayController::ReloadLevel);
}

void GameplayPage::NextLevel() {
    ReplaceLevel("GameplayPage._next", &GameplayController::NextLevel);
}

}  // namespace game
