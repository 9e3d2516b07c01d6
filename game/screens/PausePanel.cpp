/*
 * Connects the pause panel's restart button to GamePause. The resume and settings references are
 * read from the scene but get no listener here.
 */
#include "game/screens/PausePanel.h"

#include "game/services/GamePause.h"

namespace game {

void PausePanel::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_resumeButton", _resumeButton);
    engine::Field(v, "_settingsButton", _settingsButton);
    engine::Field(v, "_restartButton", _restartButton);
    engine::Field(v, "_settingsPanel", _settingsPanel);
}

void PausePanel::WireButtons() {
    Listen(_restartButton.Get(), "_restartButton", [] {
        // Looked up at each click, so a press while there is no GamePause does nothing.
        if (GamePause* pause = GamePause::Instance()) pause->RestartLevel();
    });
}

}  // namespace game
