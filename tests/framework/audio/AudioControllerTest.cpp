// The older sound facade: stored volumes, effect sources, fades and the music cross-fade.
// It is deprecated for new code, and these tests are its users.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "AudioFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/serial/AssetDatabase.h"
#include "framework/audio/AudioController.h"
#include "framework/data/DataManager.h"
#include "game/contracts/DataContainer.h"

using namespace dravent;

namespace {

// Sets up the services an AudioController works with but not the controller itself, so a test can
// store volumes before calling Start.
class Controller : public audiotest::AudioFixture {
protected:
    Controller() {
        // Kept in memory, so each test begins with nothing stored and leaves nothing behind for
        // the next.
        world.AddModule<engine::Prefs>(engine::PrefsStore::InMemory());
        // The run has to set CRANEHOUSE_ASSETS to assets that hold the button_click clip, which
        // one test below looks up by name.
        world.AddModule<engine::AssetDatabase>(std::getenv("CRANEHOUSE_ASSETS"));
        Make("DataManager").AddComponent<DataManager>();
    }

    // Goes through the DataManager instance made in the constructor. Volumes set here reach the
    // sources on the controller's next tick, not at once.
    game::DataContainer& Data() { return DataManager::Instance()->DataContainer(); }
    AudioController& Start() { return Make("AudioController").AddComponent<AudioController>(); }
    // Gives the sources on the controller's own object, which are the music ones. Effects live on
    // a separate object, the sound container, and are not counted here.
    std::vector<engine::AudioSource*> MusicSources(AudioController& controller) {
        std::vector<engine::AudioSource*> sources;
        controller.Owner().GetComponents(sources);
        return sources;
    }
};

// A volume never stored reads as full, so a fresh install is heard; a stored 0 mutes.
TEST_F(Controller, WithNothingStoredEverythingIsHeardAndAStoredZeroMutesIt) {
    AudioController& controller = Start();
    EXPECT_EQ(AudioController::Instance(), &controller);
    EXPECT_FLOAT_EQ(controller.GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(controller.GetMusicSourceVolume(), 1.0f);
    engine::AudioClip& tone = Clip("tone", 1);
    // The value returned is the clip's length in seconds, here 1, and not a volume.
    EXPECT_FLOAT_EQ(controller.Play(&tone, 0, false), 1.0f);
    Frames(1);
    engine::AudioSource* source = controller.FindSource(&tone);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Owner().Name(), "AudioController_Sounds");
    EXPECT_FALSE(source->Mute());
    EXPECT_FALSE(controller.MusicSource()->Mute());
    EXPECT_NEAR(MixLevel(), kTone, 1e-4f);

    Data().SetVolumeSound(0);
    Data().SetVolumeMusic(0);
    Frames(1);
    EXPECT_TRUE(source->Mute());
    EXPECT_TRUE(controller.MusicSource()->Mute());
    EXPECT_NEAR(MixLevel(), 0.0f, 1e-6f);
    // The stored volume wins over the start's fade from the next tick.
    Frames(1);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
}

TEST_F(Controller, TheStoredSoundVolumeReachesTheMixEveryFrame) {
    Data().SetVolumeSound(0.5f);
    AudioController& controller = Start();
    engine::AudioClip& tone = Clip("tone", 1);
    controller.Play(&tone, 0, false);
    // Two frames are needed: the fade that Play starts lands in the first, and the tick of the
    // second puts the stored 0.5 back, so the mix is 0.5 * 0.5 = 0.25.
    Frames(2);
    EXPECT_NEAR(MixLevel(), kTone * 0.5f, 1e-4f);
    // A fade is overridden by the stored volume on the tick after it lands.
    controller.SetVolume(&tone, 1.0f, 0);
    Frames(2);
    EXPECT_NEAR(MixLevel(), kTone * 0.5f, 1e-4f);
    Data().SetVolumeSound(0);
    Frames(1);
    EXPECT_TRUE(controller.FindSource(&tone)->Mute());
}

TEST_F(Controller, SetMusicVolumeStoresAndAppliesAtOnce) {
    AudioController& controller = Start();
    controller.SetMusicVolume(0.7f, 0);
    // Read before any frame has run: both the source and the stored value must change inside the
    // call.
    EXPECT_FLOAT_EQ(controller.GetMusicSourceVolume(), 0.7f);
    EXPECT_FLOAT_EQ(Data().VolumeMusic(), 0.7f);
    Frames(1);
    EXPECT_FLOAT_EQ(controller.GetMusicVolume(), 0.7f);
    EXPECT_FALSE(controller.MusicSource()->Mute());
}

TEST_F(Controller, FinishedSourcesAreAllRemovedInOneTick) {
    Data().SetVolumeSound(1);
    AudioController& controller = Start();
    engine::AudioClip& shortClip = Clip("short");
    engine::AudioClip& looping = Clip("looping");
    controller.Play(&shortClip, 0, false);
    controller.Play(&shortClip, 0, false);
    // Two short clips stand side by side ahead of the looping one and a third comes after it, so a
    // removal loop that skipped the neighbour of a removed source would leave one behind.
    controller.Play(&looping, 0, true);
    controller.Play(&shortClip, 0, false);
    Frames(1);
    ASSERT_EQ(controller.SourceCount(), 4u);
    // Mixes a fifth of a second, well past the 0.05 seconds of a test clip, then runs the one tick
    // in which all three finished sources must go.
    PlayOut();
    ASSERT_EQ(controller.SourceCount(), 1u);
    EXPECT_EQ(controller.SourceAt(0)->Clip(), &looping);
    Frames(1);  // the removed components go at the end of their frame
    std::vector<engine::AudioSource*> left;
    // The controller's list shrinks at once, but the components stay on the container until the
    // frame ends, so both are checked.
    controller.SoundContainer()->GetComponents(left);
    EXPECT_EQ(left.size(), 1u);
}

TEST_F(Controller, PausingTwiceListsTheSourceTwiceAndKeepsItAfterOneUnpause) {
    Data().SetVolumeSound(1);
    AudioController& controller = Start();
    engine::AudioClip& tone = Clip("tone");
    controller.Play(&tone, 0, false);
    engine::AudioSource* source = controller.FindSource(&tone);
    controller.PauseSource(source, 0);
    // The paused list holds an entry for each call, not for each source, so its count reaches 2
    // with a single source.
    controller.PauseSource(source, 0);
    Frames(1);
    EXPECT_EQ(controller.PausedCount(), 2u);
    EXPECT_TRUE(source->IsPaused());
    EXPECT_TRUE(controller.IsSoundPaused(&tone));

    // Takes out one entry and resumes the source all the same. The entry left over is what later
    // keeps the finished source from being removed.
    controller.UnPauseSource(source, 0, false);
    EXPECT_EQ(controller.PausedCount(), 1u);
    EXPECT_TRUE(source->IsPlaying());
    PlayOut();  // it finishes, but is still listed as paused
    EXPECT_EQ(controller.SourceCount(), 1u);
}

TEST_F(Controller, StopWaitsForItsFadeBeforeRemoving) {
    Data().SetVolumeSound(1);
    AudioController& controller = Start();
    engine::AudioClip& tone = Clip("tone", 1);
    controller.Play(&tone, 0, true);
    EXPECT_TRUE(controller.Stop(&tone, 0.5f));
    // 15 frames fall inside the half-second fade, so the source must still be there and playing;
    // the 30 that follow take it past the end.
    Frames(15);
    EXPECT_EQ(controller.SourceCount(), 1u);
    EXPECT_TRUE(controller.IsSoundPlaying(&tone));
    Frames(30);
    EXPECT_EQ(controller.SourceCount(), 0u);
    // False because no source is left for the clip.
    EXPECT_FALSE(controller.Stop(&tone, 0.5f));

    // A new fade first completes the pending one: the removal happens at once.
    controller.Play(&tone, 0, true);
    controller.Stop(&tone, 0.5f);
    // Too few frames for the fade to end by itself, so the removal checked below can only come
    // from the SetVolume call.
    Frames(5);
    controller.SetVolume(&tone, 1, 0);
    EXPECT_EQ(controller.SourceCount(), 0u);
}

TEST_F(Controller, PauseUnPauseAndSetVolumeReachEverySource) {
    Data().SetVolumeSound(1);
    AudioController& controller = Start();
    engine::AudioClip& a = Clip("a", 1);
    engine::AudioClip& b = Clip("b", 1);
    controller.Play(&a, 0, true);
    controller.Play(&b, 0, true);
    // Without a clip argument the call covers each source, and each gets its own entry in the
    // paused list.
    controller.Pause(0);
    Frames(1);
    EXPECT_EQ(controller.PausedCount(), 2u);
    for (engine::AudioClip* clip : {&a, &b}) EXPECT_TRUE(controller.FindSource(clip)->IsPaused());

    controller.UnPause(0, false);
    EXPECT_EQ(controller.PausedCount(), 0u);
    for (engine::AudioClip* clip : {&a, &b}) EXPECT_TRUE(controller.FindSource(clip)->IsPlaying());

    // The fades land after this frame's tick; the stored volume takes over again at the next.
    controller.SetVolume(0.25f, 0);
    Frames(1);
    for (engine::AudioClip* clip : {&a, &b})
        EXPECT_FLOAT_EQ(controller.FindSource(clip)->Volume(), 0.25f);
}

TEST_F(Controller, PlayIfNotPlayingStartsAClipOnlyWhenItIsSilent) {
    Data().SetVolumeSound(1);
    AudioController& controller = Start();
    engine::AudioClip& tone = Clip("tone");
    controller.PlayIfNotPlaying(&tone, 0, false);
    Frames(1);
    ASSERT_EQ(controller.SourceCount(), 1u);
    // The clip is still sounding, so this call must add no source. Once it has played out and been
    // removed, the same call starts it again.
    controller.PlayIfNotPlaying(&tone, 0, false);
    EXPECT_EQ(controller.SourceCount(), 1u);
    PlayOut();
    ASSERT_EQ(controller.SourceCount(), 0u);
    controller.PlayIfNotPlaying(&tone, 0, false);
    EXPECT_EQ(controller.SourceCount(), 1u);
    EXPECT_TRUE(controller.IsSoundPlaying(&tone));
}

TEST_F(Controller, StopMusicFadesOutThenStops) {
    Data().SetVolumeMusic(1);
    AudioController& controller = Start();
    engine::AudioClip& song = Clip("song", 4);
    controller.PlayMusic(&song, 0);
    Frames(1);
    engine::AudioSource* music = controller.MusicSource();
    controller.StopMusic(0.5f);
    // Nothing in this test mixes, so the song cannot run out by itself and only the end of the
    // fade can stop it. The volume bounds are wide on purpose: they ask only that the fade is
    // somewhere in the middle.
    Frames(15);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_GT(music->Volume(), 0.2f);
    EXPECT_LT(music->Volume(), 0.8f);
    Frames(30);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(music->IsPaused());  // stopped, not paused
    EXPECT_FALSE(controller.IsMusicPlaying());
}

// Muted exactly when the stored volume is not above the smallest positive float.
TEST_F(Controller, AVolumeMutesUpToTheSmallestPositiveFloat) {
    // 2 * tiny is the very next float above tiny, so the two cases pin the limit from both sides.
    // They rely on subnormal floats not being flushed to zero.
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    const struct {
        float volume;
        bool muted;
    } cases[] = {{0, true}, {-1, true}, {tiny, true}, {2 * tiny, false}, {0.5f, false}};
    AudioController& controller = Start();
    engine::AudioClip& tone = Clip("tone", 1);
    controller.Play(&tone, 0, true);
    // The same two sources go through all the cases, so mute must also be lifted again when the
    // volume rises past the limit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        Data().SetVolumeSound(c.volume);
        Data().SetVolumeMusic(c.volume);
        Frames(1);
        EXPECT_EQ(controller.FindSource(&tone)->Mute(), c.muted);
        EXPECT_EQ(controller.MusicSource()->Mute(), c.muted);
    }
}

TEST_F(Controller, AMusicSwitchCrossFadesThroughNewSources) {
    Data().SetVolumeMusic(0.8f);
    AudioController& controller = Start();
    engine::AudioClip& song = Clip("song", 4);
    controller.PlayMusic(&song, 1);
    Frames(30);
    controller.PlayMusic(&song, 1);
    // The source from the start, the first song's and the second's: the switch comes halfway
    // through a one-second fade, before any has been removed. Asking for the clip already playing
    // still makes a new source.
    EXPECT_EQ(MusicSources(controller).size(), 3u);
    EXPECT_TRUE(controller.IsMusicPlaying(&song));
    EXPECT_TRUE(controller.IsMusicPlaying("song"));
    // Long enough for both fades to end, after which only the newest source may remain.
    Frames(70);
    const auto left = MusicSources(controller);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), controller.MusicSource());
    EXPECT_TRUE(left.front()->Loop());
    EXPECT_FLOAT_EQ(left.front()->Volume(), 0.8f);
    // An old source still sounding would push the mix above 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(MixLevel(), kTone * 0.8f, 1e-4f);
}

TEST_F(Controller, PlayOrUnPauseMusicUnpausesThePausedClip) {
    Data().SetVolumeMusic(1);
    AudioController& controller = Start();
    engine::AudioClip& song = Clip("song", 4);
    controller.PlayMusic(&song, 0);
    Frames(1);
    controller.PauseMusic(0);
    // The pause takes hold when its fade lands, which needs a frame even at length 0.
    Frames(1);
    engine::AudioSource* music = controller.MusicSource();
    EXPECT_TRUE(controller.IsMusicPaused(&song));
    EXPECT_TRUE(music->IsPaused());

    controller.PlayOrUnPauseMusic(&song, 0);
    // The same source shows that the song went on from where it was paused and was not started
    // afresh on a new one.
    EXPECT_EQ(controller.MusicSource(), music);
    EXPECT_FALSE(controller.IsMusicPaused());
    EXPECT_TRUE(music->IsPlaying());
    // Another clip, or music that is not paused, switches.
    controller.PlayOrUnPauseMusic(&song, 0);
    EXPECT_NE(controller.MusicSource(), music);
}

TEST_F(Controller, ClipsResolveByNameFromTheAssets) {
    AudioController& controller = Start();
    engine::AudioClip* click = controller.GetClip("button_click");
    ASSERT_NE(click, nullptr);
    // A second lookup must give the very same clip, since sources are found by comparing clips.
    EXPECT_EQ(controller.GetClip("button_click"), click);
    EXPECT_FLOAT_EQ(controller.Play("button_click", 0, false), click->Length());
    EXPECT_TRUE(controller.IsSoundPlaying("button_click"));

    // Each name fails for its own reason and must log it: an unknown name is quoted back, and one
    // with a path in it is refused as no clip name.
    struct Bad {
        const char* name;
        const char* logged;
    };
    for (const Bad& bad :
         {Bad{"no_such_sound", "no_such_sound"}, Bad{"../settings/secret", "is not a clip name"},
          Bad{"", "not a clip"}}) {
        SCOPED_TRACE(bad.name);
        logged.clear();
        EXPECT_EQ(controller.GetClip(bad.name), nullptr);
        EXPECT_TRUE(Logged(bad.logged));
    }
}

TEST_F(Controller, MissingClipsAndSourcesAreReported) {
    AudioController& controller = Start();
    // The cast says which overload is meant, since Play also takes a clip's name. The call returns
    // a length of 0 but still makes a source, which the next tick clears away.
    EXPECT_FLOAT_EQ(controller.Play(static_cast<engine::AudioClip*>(nullptr), 0, false), 0.0f);
    EXPECT_TRUE(Logged("No clip received"));
    logged.clear();
    // A clip that has no source gives back an inactive tween, so a caller can tell that nothing
    // will fade.
    EXPECT_FALSE(controller.SetVolume(&Clip("absent"), 1, 0).IsActive());
    EXPECT_TRUE(Logged("No clip received"));
    EXPECT_FALSE(controller.Pause(&Clip("absent2"), 0));
    EXPECT_FLOAT_EQ(controller.GetSourceVolume("absent"), 0.0f);
    // The source made for the clip that never came is finished at the next tick.
    Frames(1);
    EXPECT_EQ(controller.SourceCount(), 0u);
    logged.clear();
    // The list is empty by now, so any index is out of range and must be logged.
    controller.RemoveSourceAt(3);
    EXPECT_TRUE(Logged("outside"));
}

TEST_F(Controller, SceneHandlersStopEverythingAndMakeAFreshContainer) {
    Data().SetVolumeSound(1);
    AudioController& controller = Start();
    controller.Play(&Clip("tone", 1), 0, true);
    // A Ref tells whether its object is still alive, which is checked below once the new container
    // is in place.
    engine::Ref<engine::SceneObject> first(controller.SoundContainer());
    controller.OnSceneLoadStartedHandler(game::SceneName::Game);
    // No frame has run since the handler, so it must have removed the looping source at once and
    // without a fade.
    EXPECT_EQ(controller.SourceCount(), 0u);
    controller.OnSceneLoadEndedHandler(LoadSceneResult::Success, game::SceneName::Game);
    EXPECT_NE(controller.SoundContainer(), first.Get());
    EXPECT_TRUE(first);
    Frames(2);
    // The clip was looping, so it would still be heard here if the old container's source had gone
    // on playing.
    EXPECT_NEAR(MixLevel(), 0.0f, 1e-6f);
}

TEST_F(Controller, ASecondControllerRemovesItself) {
    AudioController& controller = Start();
    // Held by Ref because the whole object is expected to go, not just the component, and the
    // check after the frame asks whether it still exists.
    engine::Ref<engine::SceneObject> second(&Make("AudioController"));
    second->AddComponent<AudioController>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioController::Instance(), &controller);
}

}  // namespace
