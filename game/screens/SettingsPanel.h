#pragma once
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/ButtonAction.h"
#include "game/screens/OverlayPanel.h"

namespace game {

// Sound, Music and Vibration, each switched on or off by a press: written to the store at once
// and heard (or felt) at once. Sound and music go through the stored volumes (full or 0),
// vibration through its own stored switch. Back closes the panel.
class SettingsPanel : public OverlayPanel {
    ENGINE_COMPONENT(SettingsPanel)
public:
    enum class Setting { Sound, Music, Vibration };

    void Reflect(engine::FieldVisitor& v) override;

    static bool IsOn(Setting setting);
    // What a press does.
    void Toggle(Setting setting);

    engine::Button* ButtonFor(Setting setting) const;
    engine::Text* CaptionFor(Setting setting) const;
    engine::Button* BackButton() const { return _backButton.Get(); }

protected:
    void WireButtons() override;
    void OnShown() override;

private:
    void ShowState(Setting setting);

    engine::Ref<engine::Button> _soundButton;
    engine::Ref<engine::Button> _musicButton;
    engine::Ref<engine::Button> _vibrationButton;
    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::Text> _soundText;
    engine::Ref<engine::Text> _musicText;
    engine::Ref<engine::Text> _vibrationText;
};

// Opens the settings panel (from the tap-to-start page and the pause panel).
class OpenSettingsButton : public dravent::ButtonAction {
    ENGINE_COMPONENT(OpenSettingsButton)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnClick() override;

private:
    engine::Ref<SettingsPanel> _settingsPanel;
};

}  // namespace game

ENGINE_ENUM(game::SettingsPanel::Setting, (Sound, 0), (Music, 1), (Vibration, 2))
