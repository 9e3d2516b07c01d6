/*
 * Wires a page's buttons once, traces each showing, and gives button actions guarded access to the
 * game manager. Both the shown event and OnStart lead to ListenOnce, so whichever comes first does
 * the wiring. Absent objects are logged and the step concerned is skipped.
 */
#include "game/screens/GamePage.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/GameTrace.h"
#include "game/services/AdManager.h"

namespace game {

void GamePage::OnAwakeHandler() {
    OnShowEvent().Add([this](bool shown) {
        if (!shown) return;
        ListenOnce();
        TraceGameEvent(GetWorld(), "page_shown", {{"page", engine::EnumToString(PageType())}});
    });
}

void GamePage::OnStart() {
    ListenOnce();
}

void GamePage::ListenOnce() {
    if (_listening) return;
    // Set before the call, so a nested ListenOnce cannot wire the buttons again; a listener added
    // twice would run its action twice per click.
    _listening = true;
    ListenToButtons();
}

void GamePage::Listen(engine::Button* button, std::string_view field,
                      std::function<void()> action) {
    if (!button) {
        GetWorld().Log().Warning(std::string(Type().name) + " on '" + Owner().Name() + "': " +
                                 std::string(field) + " is not set; that button does nothing");
        return;
    }
    button->OnClick().Add(std::move(action));
}

// Static, so the log is reached through the current world; if there is none either, nullptr comes
// back without a message.
GameManager* GamePage::Game(std::string_view button) {
    GameManager* game = GameManager::Instance();
    if (!game)
        if (engine::World* world = engine::World::Current())
            world->Log().Warning(std::string(button) + ": no GameManager is running; ignored");
    return game;
}

GameManager* GamePage::LeaveEndPage(std::string_view button, Enums::GameStateType state) {
    GameManager* game = Game(button);
    // This method does not change the state itself. A second click is ignored only once the caller
    // has moved the game on to another state.
    if (!game || game->CurrentGameState() != state) return nullptr;
    // Shown or not, the button's other steps follow.
    With(game->AdManager(), button, "AdManager", [](AdManager& ads) { ads.ShowInterstitial(); });
    return game;
}

void GamePage::Missing(std::string_view button, std::string_view what) {
    if (engine::World* world = engine::World::Current())
        world->Log().Warning(std::string(button) + ": the GameManager has no " + std::string(what) +
                             "; that step is skipped");
}

}  // namespace game
