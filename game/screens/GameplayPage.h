#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/screens/GamePage.h"

namespace game {

class GameplayController;

// The page during play. In test mode it carries two debug buttons that replace the level in
// place: the next one, or the same one again.
class GameplayPage : public GamePage {
    ENGINE_COMPONENT(GameplayPage)
public:
    void Reflect(engine::FieldVisitor& v) override;
    // Reads GameManager::IsTest once, here, to show or hide the debug buttons.
    void OnStart() override;

    engine::Button* Restart() const { return _restart.Get(); }
    engine::Button* Next() const { return _next.Get(); }
    void SetButtons(engine::Button* restart, engine::Button* next);

    // What the buttons do.
    static void RestartLevel();
    static void NextLevel();

protected:
    void ListenToButtons() override;

private:
    static void ReplaceLevel(const char* button, void (GameplayController::*replace)());

    engine::Ref<engine::Button> _restart;
    engine::Ref<engine::Button> _next;
};

}  // namespace game
