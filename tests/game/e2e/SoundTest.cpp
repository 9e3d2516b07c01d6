// What the game plays, read from the trace's "sound" lines of headless runs on fresh data folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/pooling/Pool.h"
#include "framework/audio/AudioGroup.h"
#include "framework/data/DataManager.h"
#include "game/contracts/DataContainer.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/PausePanel.h"
#include "game/services/GameAudio.h"
#include "game/services/GamePause.h"

namespace e2e {
namespace {

class Sound : public ProgramFixture {
protected:
    static void Press(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->OnClick().Raise();
    }
    static void Press(engine::Transform* object) {
        ASSERT_NE(object, nullptr);
        Press(object->Owner().GetComponent<engine::Button>());
    }
    std::vector<nlohmann::json> SoundsAt(const nlohmann::json& frame) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& sound : run->Events("sound"))
            if (sound["frame"] == frame) found.push_back(sound);
        return found;
    }
    static bool Has(const std::vector<nlohmann::json>& sounds, const std::string& clip) {
        for (const nlohmann::json& sound : sounds)
            if (sound["clip"] == clip) return true;
        return false;
    }
    static game::DataContainer& Data() { return dravent::DataManager::Instance()->DataContainer(); }
};

TEST_F(Sound, AnAutoplayedLevelPlaysMusicALandingSoundPerLandingAndTheFanfare) {
    Launch({"--autoplay", "--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    ASSERT_TRUE(RunUntil("page_shown", "page", "Win", 120));

    const std::vector<nlohmann::json> sounds = run->Events("sound");
    ASSERT_FALSE(sounds.empty());
    // A fresh install is heard: the loop of the first scenery, from the first screen on.
    EXPECT_EQ(sounds.front()["clip"], "music_calm");
    EXPECT_EQ(sounds.front()["group"], "Music");
    EXPECT_EQ(sounds.front()["muted"], false);

    const std::vector<nlohmann::json> landings = run->Events("block_landed");
    ASSERT_GE(landings.size(), 3u);
    int perfects = 0;
    for (const nlohmann::json& landing : landings) {
        SCOPED_TRACE(landing.dump());
        const std::string rating = landing.value("rating", "");
        std::string clip = "block_good";
        if (rating == "BAD") clip = "block_thud";
        if (rating == "PERFECT") clip = "block_perfect_" + std::to_string(++perfects);
        if (rating != "PERFECT") perfects = 0;
        const auto at = SoundsAt(landing["frame"]);
        EXPECT_TRUE(Has(at, clip)) << ::testing::PrintToString(at);
        for (const nlohmann::json& sound : at)
            EXPECT_TRUE(sound["clip"] != clip || sound["group"] == "Effects") << sound;
    }
    // Every throw lets go of the hook audibly.
    int releases = 0;
    for (const nlohmann::json& sound : sounds) releases += sound["clip"] == "block_release";
    EXPECT_EQ(releases, static_cast<int>(run->Events("block_thrown").size()));

    const auto win = run->Events("state_entered").back();
    ASSERT_EQ(win["state"], "Win");
    EXPECT_TRUE(Has(SoundsAt(win["frame"]), "win_fanfare"));
    // The page's buttons click, in the default group, so that they click in a paused game.
    ASSERT_TRUE(RunUntil("stand_in_press", "button", "Continue", 10));
    ASSERT_TRUE(RunUntil("sound", "clip", "button_click", 1));
    EXPECT_EQ(run->Events("sound").back()["group"], "Default");
}

// Fixed frames run many times faster than real time. Their sounds must end with the frames, as a
// player's do: played on a real-time device they outlasted their frames, the stream pool grew
// by a copy for nearly every sound and all the mixer's voices were taken within three levels.
TEST_F(Sound, FastSelfPlayHoldsOnlyTheVoicesOfWhatIsHeardAtOnce) {
    Launch({"--autoplay", "--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    const engine::AudioMixer& mixer = run->world->Module<engine::Audio>().Mixer();
    auto* streams = dravent::AudioStreamManager::Instance();
    ASSERT_NE(streams, nullptr);
    const dravent::Pool& pool = *static_cast<dravent::AudioStreamManager*>(streams)->StreamPool();
    int mostVoices = 0;
    size_t mostStreams = 0;
    ASSERT_TRUE(run->RunUntil(
        [&] {
            mostVoices = std::max(mostVoices, mixer.VoicesInUse());
            mostStreams = std::max(mostStreams, pool.ActiveCount());
            return run->Traced("level_generated", "level", 3);
        },
        150 * 60))
        << "three levels were not won";
    // A landing, the release, a furniture pop or two, a chime, the music cross-fading: the
    // pool's first copies and a few more, far from the mixer's 128.
    EXPECT_LE(mostStreams, 10u);
    EXPECT_LE(mostVoices, 24);
    for (const std::string& problem : run->Problems())
        EXPECT_EQ(problem.find("voices are in use"), std::string::npos) << problem;
}

TEST_F(Sound, ALossPlaysTheCollapseAndThenTheSting) {
    Launch({"--taps", "random", "--seed", "3", "--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    ASSERT_TRUE(RunUntil("state_entered", "state", "Lose", 180));
    const auto lose = run->Events("state_entered").back();
    EXPECT_TRUE(Has(SoundsAt(lose["frame"]), "collapse_crash"));
    ASSERT_TRUE(RunUntil("sound", "clip", "lose_sting", 2));
    const auto sting = run->Events("sound").back();
    EXPECT_GT(sting["frame"].get<int>(), lose["frame"].get<int>());
    EXPECT_FALSE(run->Traced("sound", "clip", "win_fanfare"));
}

TEST_F(Sound, SoundOffSilencesEffectsFromTheNextFrameAndStaysOffAfterARestart) {
    Launch({"--autoplay", "--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    ASSERT_TRUE(RunUntil("sound", "clip", "block_release", 20));
    game::GameAudio* audio = game::GameAudio::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->EffectsGroup()->Settings().Mute());

    // The player's way: pause, Settings, Sound, Back, Resume.
    game::GamePause& pause = *game::GamePause::Instance();
    auto* page = run->world->FindComponent<game::GameplayPage>(true);
    ASSERT_NE(page, nullptr);
    Press(page->GetTransform().Find("Safe/PauseButton"));
    game::PausePanel& panel = *pause.Panel();
    Press(panel.SettingsButton());
    game::SettingsPanel& settings = *panel.SettingsPanel();
    ASSERT_TRUE(settings.IsShown());
    Press(settings.ButtonFor(game::SettingsPanel::Setting::Sound));
    const auto off = static_cast<int>(run->world->GetTime().FrameCount());
    EXPECT_FLOAT_EQ(Data().VolumeSound(), 0.0f);
    EXPECT_TRUE(audio->EffectsGroup()->Settings().Mute()) << "not silenced at once";
    EXPECT_EQ(settings.CaptionFor(game::SettingsPanel::Setting::Sound)->GetText(), "Sound: Off");
    Press(settings.BackButton());
    Press(panel.ResumeButton());
    run->Frame();
    EXPECT_TRUE(audio->EffectsGroup()->Settings().Mute());
    const size_t landed = run->Events("block_landed").size();
    ASSERT_TRUE(
        run->RunUntil([&] { return run->Events("block_landed").size() > landed + 1; }, 20 * 60));
    int effectsAfter = 0;
    for (const nlohmann::json& sound : run->Events("sound")) {
        if (sound["frame"].get<int>() <= off || sound["group"] == "Music") continue;
        ++effectsAfter;
        EXPECT_EQ(sound["muted"], true) << sound;
    }
    EXPECT_GT(effectsAfter, 0);

    // The next launch reads the stored volume: effects muted, music still heard.
    Launch({"--autoplay", "--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    EXPECT_FLOAT_EQ(Data().VolumeSound(), 0.0f);
    ASSERT_TRUE(RunUntil("sound", "clip", "block_release", 20));
    EXPECT_EQ(run->Events("sound").back()["muted"], true);
    EXPECT_EQ(run->Events("sound").front()["group"], "Music");
    EXPECT_EQ(run->Events("sound").front()["muted"], false);
}

}  // namespace
}  // namespace e2e
