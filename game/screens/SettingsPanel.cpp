/*
 * Shows three on/off settings and flips them in the stored data. A press goes through Toggle,
 * which reads the present state with IsOn, writes the opposite, applies it and lets ShowState
 * redraw that row. The store is the one source of truth: the panel keeps no copy of the settings,
 * and OnShown reads them afresh each time it opens.
 */
#include "game/screens/SettingsPanel.h"

#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "framework/time/CrossPlatformTaptic.h"
#include "game/contracts/DataContainer.h"
#include "game/core/GameManager.h"
#include "game/core/GameTrace.h"
#include "game/services/GameAudio.h"

namespace game {

namespace {

// Button tints for the two states, used by ShowState.
constexpr engine::Color kOn{0.25f, 0.73f, 0.31f, 1};
constexpr engine::Color kOff{0.54f, 0.58f, 0.65f, 1};

}  // namespace

void SettingsPanel::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_soundButton", _soundButton);
    engine::Field(v, "_musicButton", _musicButton);
    engine::Field(v, "_vibrationButton", _vibrationButton);
    engine::Field(v, "_backButton", _backButton);
    engine::Field(v, "_soundText", _soundText);
    engine::Field(v, "_musicText", _musicText);
    engine::Field(v, "_vibrationText", _vibrationText);
}

// Null when the reference is unset or the value is outside the enum, so callers must check the
// result.
engine::Button* SettingsPanel::ButtonFor(Setting setting) const {
    switch (setting) {
        case Setting::Sound:
            return _soundButton.Get();
        case Setting::Music:
            return _musicButton.Get();
        case Setting::Vibration:
            return _vibrationButton.Get();
    }
    return nullptr;
}

engine::Text* SettingsPanel::CaptionFor(Setting setting) const {
    switch (setting) {
        case Setting::Sound:
            return _soundText.Get();
        case Setting::Music:
            return _musicText.Get();
        case Setting::Vibration:
            return _vibrationText.Get();
    }
    return nullptr;
}

void SettingsPanel::WireButtons() {
    Listen(_soundButton.Get(), "_soundButton", [this] { Toggle(Setting::Sound); });
    Listen(_musicButton.Get(), "_musicButton", [this] { Toggle(Setting::Music); });
    Listen(_vibrationButton.Get(), "_vibrationButton", [this] { Toggle(Setting::Vibration); });
    Listen(_backButton.Get(), "_backButton", [this] { Hide(); });
}

void SettingsPanel::OnShown() {
    // The stored values may have changed since the panel was last open, so all three rows are
    // redrawn.
    for (Setting setting : {Setting::Sound, Setting::Music, Setting::Vibration}) ShowState(setting);
}

bool SettingsPanel::IsOn(Setting setting) {
    const DataContainer* data = GameManager::StoredData();
    // Without a store every setting reads as on.
    if (!data) return true;
    switch (setting) {
        case Setting::Sound:
            // Any volume above 0 counts as on. A stored 0.4 reads as on, the next press writes 0,
            // and the press after that writes 1.0, so the 0.4 does not come back.
            return data->VolumeSound() > 0;
        case Setting::Music:
            return data->VolumeMusic() > 0;
        case Setting::Vibration:
            return data->Vibration();
    }
    return true;
}

void SettingsPanel::Toggle(Setting setting) {
    DataContainer* data = GameManager::StoredData();
    // IsOn would report on here, but there is nowhere to write the opposite, so the press changes
    // nothing.
    if (!data) {
        GetWorld().Log().Warning("SettingsPanel: no data service; the setting cannot be kept");
        return;
    }
    // Must be read before the switch below writes the new value.
    const bool on = !IsOn(setting);
    switch (setting) {
        case Setting::Sound:
            data->SetVolumeSound(on ? 1.0f : 0.0f);
            break;
        case Setting::Music:
            data->SetVolumeMusic(on ? 1.0f : 0.0f);
            break;
        case Setting::Vibration:
            data->SetVibration(on);
            // Switched on: the player feels that it is.
            if (on) dravent::CrossPlatformTaptic::Call(dravent::TapticType::Selection);
            break;
    }
    // Vibration has no volume, so the audio is asked to reread the store for sound and music
    // alone.
    if (setting != Setting::Vibration)
        if (GameAudio* audio = GameAudio::Instance()) audio->ApplyStoredVolumes();
    // ShowState reads the store again, so the row shows what was kept and not what was asked for.
    ShowState(setting);
    TraceGameEvent(GetWorld(), "setting_changed", {{"setting", engine::EnumToString(setting)}, {"on", on}});
}

void SettingsPanel::ShowState(Setting setting) {
    const bool on = IsOn(setting);
    // Caption and button are handled separately: a missing one leaves the other still updated.
    // Switching music off gives the caption "Music: Off".
    if (engine::Text* caption = CaptionFor(setting))
        caption->SetText(std::string(engine::EnumToString(setting)) + (on ? ": On" : ": Off"));
    if (engine::Button* button = ButtonFor(setting))
        if (auto* image = button->GetComponent<engine::UiImage>()) image->SetColor(on ? kOn : kOff);
}

void OpenSettingsButton::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_settingsPanel", _settingsPanel);
}

void OpenSettingsButton::OnClick() {
    if (SettingsPanel* panel = _settingsPanel.Get())
        panel->Show();
    else
        GetWorld().Log().Warning("OpenSettingsButton on '" + Owner().Name() +
                                 "': _settingsPanel is not set");
}

}  // namespace game
