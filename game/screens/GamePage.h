#pragma once
#include <functional>
#include <string_view>

#include "framework/ui/Page.h"

namespace engine {
class Button;
}

namespace game {

class GameManager;

// Base of the game's pages: each showing goes to the run's trace, and buttons are wired to
// actions that reach the game through GameManager::Instance(), never through the page.
class GamePage : public dravent::Page {
protected:
    void OnAwakeHandler() override;

    // Adds `action` to the button's clicks; a missing button is logged with its field's name.
    void Listen(engine::Button* button, std::string_view field, std::function<void()> action);

    // The running game manager, or nullptr (logged, naming the button) when there is none.
    static GameManager* Game(std::string_view button);
};

}  // namespace game
