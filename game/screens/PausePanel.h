#pragma once
#include "engine/ui/Button.h"
#include "game/screens/OverlayPanel.h"
#include "game/screens/SettingsPanel.h"

namespace game {

// Over a paused game: Resume (the time service's resume button beside it does the resuming),
// Settings (its own opening button beside it) and Restart level.
class PausePanel : public OverlayPanel {
    ENGINE_COMPONENT(PausePanel)
public:
    void Reflect(engine::FieldVisitor& v) override;

    engine::Button* ResumeButton() const { return _resumeButton.Get(); }
    engine::Button* SettingsButton() const { return _settingsButton.Get(); }
    engine::Button* RestartButton() const { return _restartButton.Get(); }
    game::SettingsPanel* SettingsPanel() const { return _settingsPanel.Get(); }

protected:
    void WireButtons() override;

private:
    engine::Ref<engine::Button> _resumeButton;
    engine::Ref<engine::Button> _settingsButton;
    engine::Ref<engine::Button> _restartButton;
    engine::Ref<game::SettingsPanel> _settingsPanel;
};

}  // namespace game
