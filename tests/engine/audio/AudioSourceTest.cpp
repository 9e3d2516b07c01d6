#include <cstdlib>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Sources : public enginetest::WorldFixture {
protected:
    Audio& audio = world.AddModule<Audio>(Audio::Output::Deviceless);
    // One second of a constant 0.5 at the mixer's rate.
    AudioClip clip{"tone", 1, AudioMixer::kDefaultSampleRate,
                   std::vector<float>(AudioMixer::kDefaultSampleRate, 0.5f)};

    float MixLevel(int frames = 256) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        audio.Mixer().MixInto(out.data(), frames);
        return out[out.size() - 2];  // left channel, after any glide has settled
    }
    AudioSource& MakeSource(float volume, bool loop = false) {
        auto& source = Make("speaker").AddComponent<AudioSource>();
        source.SetClip(&clip);
        source.SetVolume(volume);
        source.SetLoop(loop);
        return source;
    }
};

TEST_F(Sources, SamplesReachTheMixAtTheSourceVolume) {
    AudioSource& source = MakeSource(0.5f);
    source.Play();
    Frames(1);
    EXPECT_TRUE(source.IsPlaying());
    MixLevel(512);
    EXPECT_NEAR(MixLevel(), 0.25f, 1e-4f);
    source.SetVolume(1.0f);
    MixLevel(512);
    EXPECT_NEAR(MixLevel(), 0.5f, 1e-4f);
}

TEST_F(Sources, LoopingKeepsPlayingAndStoppedStops) {
    AudioSource& looping = MakeSource(1.0f, true);
    looping.Play();
    for (int i = 0; i < 4; ++i) MixLevel(AudioMixer::kDefaultSampleRate / 2);  // two clip lengths
    Frames(1);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_NEAR(MixLevel(), 0.5f, 1e-4f);
    looping.Stop();
    MixLevel(512);
    Frames(1);
    EXPECT_FALSE(looping.IsPlaying());
    EXPECT_NEAR(MixLevel(), 0.0f, 1e-6f);
}

TEST_F(Sources, ASourceOnADestroyedObjectStopsAndFreesItsVoice) {
    AudioSource& source = MakeSource(1.0f, true);
    source.Play();
    MixLevel(512);
    const int before = audio.Mixer().VoicesInUse();
    world.Destroy(&source.Owner());
    Frames(1);
    EXPECT_EQ(audio.Mixer().VoicesInUse(), before - 1);
    MixLevel(512);
    EXPECT_NEAR(MixLevel(), 0.0f, 1e-6f);
}

TEST_F(Sources, DisabledSourcesAreSilentAndPauseKeepsThePlace) {
    AudioSource& source = MakeSource(1.0f);
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    source.SetEnabled(true);
    source.Play();
    MixLevel(AudioMixer::kDefaultSampleRate / 4);
    source.Pause();
    MixLevel(AudioMixer::kDefaultSampleRate / 4);
    Frames(1);
    EXPECT_TRUE(source.IsPaused());
    EXPECT_NEAR(source.Time(), 0.25f, 0.02f);
    source.UnPause();
    Frames(1);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(Sources, PositionalSourcesAreQuieterFarFromTheListener) {
    Make("ear").AddComponent<AudioListener>();
    AudioSource& near = MakeSource(1.0f, true);
    near.SetSpatialBlend(1);
    near.SetMinDistance(1);
    near.GetTransform().SetPosition({0, 0, 1});
    near.Play();
    Frames(1);
    MixLevel(512);
    const float closeLevel = MixLevel();
    near.GetTransform().SetPosition({0, 0, 20});
    Frames(1);
    MixLevel(512);
    EXPECT_LT(MixLevel(), closeLevel * 0.2f);
}

}  // namespace

// Frames far faster than real time (a fixed-frame run): with a device open, a sound would play
// on for its real duration after its frames and keep its voice; on the frame clock it ends with
// them, however little wall time they take.
TEST(FrameClockAudio, SoundsEndWithTheFramesAndNoDeviceIsOpened) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a device would be there to open
    World world;
    world.Log().SetStderrLevel(LogType::Error);
    Audio& audio = world.AddModule<Audio>(Audio::Output::FrameClock);
    EXPECT_FALSE(audio.Mixer().HasDevice());
    // A quarter of a second: 15 frames of 1/60 s.
    AudioClip clip{"knock", 1, AudioMixer::kDefaultSampleRate,
                   std::vector<float>(AudioMixer::kDefaultSampleRate / 4, 0.5f)};
    auto& source = world.CreateObject("speaker").AddComponent<AudioSource>();
    source.SetClip(&clip);
    source.Play();
    for (int frame = 0; frame < 14; ++frame) world.Step(1.0f / 60);
    EXPECT_TRUE(source.IsPlaying()) << "ended before its frames";
    for (int frame = 0; frame < 2; ++frame) world.Step(1.0f / 60);
    EXPECT_FALSE(source.IsPlaying()) << "still playing after its frames";
}
