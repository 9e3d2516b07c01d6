// The settings panel as a player uses it: opened from the first screen, each switch written to
// the store and applied at once, and the choices kept in the next launch.
#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioGroup.h"
#include "framework/data/DataManager.h"
#include "game/contracts/DataContainer.h"
#include "game/screens/PausePanel.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/TapToStartPage.h"
#include "game/services/GameAudio.h"
#include "game/services/GamePause.h"

// The music's channel is the older controller's.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include "framework/audio/AudioController.h"

namespace e2e {
namespace {

using Setting = game::SettingsPanel::Setting;

class Settings : public ProgramFixture {
protected:
    static void Press(engine::Button* button) {
        // A null button ends only this helper, not the calling test. Nothing here checks that the
        // button is visible or can be reached.
        ASSERT_NE(button, nullptr);
        button->OnClick().Raise();
    }
    game::SettingsPanel& OpenFromTheFirstScreen() {
        auto* page = run->world->FindComponent<game::TapToStartPage>(true);
        EXPECT_NE(page, nullptr);
        // Found by object names below the page, so renaming either one breaks this lookup.
        engine::Transform* button = page->GetTransform().Find("Safe/SettingsButton");
        EXPECT_NE(button, nullptr);
        Press(button->Owner().GetComponent<engine::Button>());
        // The first screen opens the same panel the pause panel holds, and it counts as shown
        // without a frame in between.
        game::SettingsPanel& panel = *game::GamePause::Instance()->Panel()->SettingsPanel();
        EXPECT_TRUE(panel.IsShown());
        return panel;
    }
    static std::string Caption(game::SettingsPanel& panel, Setting setting) {
        return panel.CaptionFor(setting)->GetText();
    }
    static game::DataContainer& Data() { return dravent::DataManager::Instance()->DataContainer(); }
    static engine::AudioSource& MusicSource() {
        auto* controller =
            dynamic_cast<dravent::AudioController*>(dravent::AudioController::Instance());
        return *controller->MusicSource();
    }
};

TEST_F(Settings, EachSwitchIsStoredAndAppliedAtOnceAndKeptInTheNextLaunch) {
    Launch({"--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    game::SettingsPanel& panel = OpenFromTheFirstScreen();
    for (Setting setting : {Setting::Sound, Setting::Music, Setting::Vibration})
        EXPECT_EQ(Caption(panel, setting), std::string(engine::EnumToString(setting)) + ": On");

    Press(panel.ButtonFor(Setting::Sound));
    // No frame runs between press and check, so the click itself must do both the storing and the
    // muting. Off is stored as volume 0, on as 1.
    EXPECT_FLOAT_EQ(Data().VolumeSound(), 0);
    EXPECT_TRUE(game::GameAudio::Instance()->EffectsGroup()->Settings().Mute());
    Press(panel.ButtonFor(Setting::Music));
    EXPECT_FLOAT_EQ(Data().VolumeMusic(), 0);
    EXPECT_TRUE(MusicSource().Mute());
    Press(panel.ButtonFor(Setting::Vibration));
    EXPECT_FALSE(Data().Vibration());
    for (Setting setting : {Setting::Sound, Setting::Music, Setting::Vibration})
        EXPECT_EQ(Caption(panel, setting), std::string(engine::EnumToString(setting)) + ": Off");
    run->Frame();
    EXPECT_EQ(run->Events("setting_changed").size(), 3u);

    // Back closes it over the first screen, which still waits for its tap.
    Press(panel.BackButton());
    RunSeconds(0.5f);
    EXPECT_FALSE(panel.Owner().ActiveSelf());
    EXPECT_EQ(Game().CurrentGameState(), game::Enums::GameStateType::TapToStart);

    Launch({"--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    run->Frame();
    // Read before the settings are opened, so the mute comes from the stored choice at launch and
    // not from the panel.
    EXPECT_TRUE(MusicSource().Mute());
    game::SettingsPanel& again = OpenFromTheFirstScreen();
    EXPECT_EQ(Caption(again, Setting::Music), "Music: Off");
    // Music back on: heard at once, and the other two stay as they were.
    Press(again.ButtonFor(Setting::Music));
    EXPECT_FALSE(MusicSource().Mute());
    EXPECT_FLOAT_EQ(Data().VolumeMusic(), 1);
    EXPECT_FLOAT_EQ(Data().VolumeSound(), 0);
    EXPECT_FALSE(Data().Vibration());
}

TEST_F(Settings, ThePausePanelOpensThemAndResumingClosesBoth) {
    Launch({"--autoplay", "--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    // A thrown slab means play is under way before the pause.
    ASSERT_TRUE(RunUntil("block_thrown", "block", "Slab", 20));
    game::GamePause& pause = *game::GamePause::Instance();
    pause.Pause("test");
    game::PausePanel& panel = *pause.Panel();
    Press(panel.SettingsButton());
    ASSERT_TRUE(panel.SettingsPanel()->IsShown());
    EXPECT_TRUE(pause.IsPaused());
    // Resume is pressed with the settings still open, and this one press has to close both panels.
    Press(panel.ResumeButton());
    RunSeconds(0.5f);
    EXPECT_FALSE(panel.Owner().ActiveSelf());
    EXPECT_FALSE(panel.SettingsPanel()->Owner().ActiveSelf());
}

}  // namespace
}  // namespace e2e
