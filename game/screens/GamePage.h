#pragma once
#include <functional>
#include <string_view>

#include "framework/ui/Page.h"
#include "game/core/Enums.h"

namespace engine {
class Button;
}

namespace game {

class GameManager;

// Base of the game's pages: each showing goes to the run's trace, and buttons are wired to
// actions that reach the game through GameManager::Instance(), never through the page.
//
// The buttons are wired at the page's first showing (or its start hook, if that comes first):
// a page shown during a frame starts in the next one, after that frame's taps have been
// delivered, so a tap in its first frame on screen would find its button deaf.
class GamePage : public dravent::Page {
public:
    void OnStart() override;

protected:
    void OnAwakeHandler() override;
    // Adds the page's click listeners, once per page.
    virtual void ListenToButtons() = 0;

    // Adds `action` to the button's clicks; a missing button is logged with its field's name.
    void Listen(engine::Button* button, std::string_view field, std::function<void()> action);

    // The running game manager, or nullptr (logged, naming the button) when there is none.
    static GameManager* Game(std::string_view button);
    // For the buttons that leave the win or lose page: the game manager while the state is
    // `state` (a second click after leaving it does nothing), once an interstitial has been
    // offered; else nullptr.
    static GameManager* LeaveEndPage(std::string_view button, Enums::GameStateType state);
    // Runs `step` on a collaborator of the game manager; a missing one is logged and skipped,
    // so that the button's other steps still run.
    template <class T, class Step>
    static void With(T* collaborator, std::string_view button, std::string_view what, Step&& step) {
        if (collaborator)
            step(*collaborator);
        else
            Missing(button, what);
    }

private:
    static void Missing(std::string_view button, std::string_view what);
    void ListenOnce();

    bool _listening = false;
};

}  // namespace game
