/*
 * Drives AudioMixer without a sound device by calling MixInto by hand and comparing the samples
 * that come out. Settings and plays are made on the calling side and take effect in the sound at a
 * later MixInto, which stands in for the device thread; Update then carries news back, refills the
 * ring from what waited and releases samples no longer in use. Many tests therefore depend on the
 * exact order of change, mix and update. Clips of constant value show levels, and ramp clips show
 * positions. The last test runs the two sides on real threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

constexpr int kRate = 48000;

// A constant clip makes the mixed level equal to value times the gains at whatever position the
// voice is, so level tests need not track time.
std::unique_ptr<AudioClip> ConstantClip(float value, int frames, int channels = 1,
                                        int rate = kRate) {
    return std::make_unique<AudioClip>("constant", channels, rate,
                                       std::vector<float>(size_t(frames * channels), value));
}

// Sample i holds i / frames: every frame of the clip can be told apart in the mix.
std::unique_ptr<AudioClip> RampClip(int frames, int rate = kRate) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[size_t(i)] = float(i) / float(frames);
    return std::make_unique<AudioClip>("ramp", 1, rate, std::move(samples));
}

class AudioMixerTest : public ::testing::Test {
protected:
    // The pool holds 8 voices; the test for running out of voices and its error text rely on that
    // number.
    AudioMixer _mixer{kRate, 8};

    VoiceHandle Voice(const AudioClip& clip) {
        auto voice = _mixer.CreateVoice();
        EXPECT_TRUE(voice.Ok());
        _mixer.SetClip(voice.Value(), &clip);
        return voice.Value();
    }
    // The mix is interleaved stereo, so the buffer holds two floats per frame: frame 3 has its
    // left sample at index 6 and its right one at 7.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(size_t(2 * frames), -99.0f);  // MixInto must overwrite
        _mixer.MixInto(out.data(), frames);
        return out;
    }
    float Left(const std::vector<float>& mix, int frame) { return mix[size_t(2 * frame)]; }
    float Right(const std::vector<float>& mix, int frame) { return mix[size_t(2 * frame + 1)]; }
};

struct VoiceSpec {
    float value;
    float volume;
};
struct LevelCase {
    const char* name;
    std::vector<VoiceSpec> voices;
    float master;
    float expected;
};

// The expected level is the sum of value times volume over the voices, times the master, limited
// to full scale. For "master scales all" that is (0.5 + 0.25) * 0.5 = 0.375; for the clipped case
// 0.75 + 0.75 = 1.5 comes out as 1.
TEST_F(AudioMixerTest, VoicesReachTheMixAtTheirVolume) {
    const LevelCase cases[] = {
        {"one voice, full", {{0.5f, 1}}, 1, 0.5f},
        {"one voice, half", {{0.5f, 0.5f}}, 1, 0.25f},
        {"silent voice", {{0.5f, 0}}, 1, 0},
        {"two voices add", {{0.5f, 0.5f}, {0.25f, 1}}, 1, 0.5f},
        {"opposites cancel", {{0.5f, 1}, {-0.5f, 1}}, 1, 0},
        {"master scales all", {{0.5f, 1}, {0.25f, 1}}, 0.5f, 0.375f},
        {"volume above one is clamped", {{0.25f, 4}}, 1, 0.25f},
        {"sum beyond full scale is clipped", {{0.75f, 1}, {0.75f, 1}}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A mixer of its own for each case keeps the voices of earlier cases out of the sum.
        AudioMixer mixer(kRate, 8);
        mixer.SetMasterVolume(c.master);
        std::vector<std::unique_ptr<AudioClip>> clips;
        for (const VoiceSpec& v : c.voices) {
            // 4096 frames outlast the 1024 mixed below, so no voice ends within the compared
            // range.
            clips.push_back(ConstantClip(v.value, 4096));
            VoiceHandle voice = mixer.CreateVoice().Value();
            mixer.SetClip(voice, clips.back().get());
            mixer.SetVolume(voice, v.volume);
            mixer.Play(voice);
        }
        std::vector<float> out(2 * 1024);
        mixer.MixInto(out.data(), 1024);
        // Exact equality from sample 0 also shows that a voice starts at its set volume, with no
        // ramp up from silence or from a default level.
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], c.expected) << "sample " << i;
    }
}

TEST_F(AudioMixerTest, StereoClipsAndEarGainsKeepChannelsApart) {
    auto clip = std::make_unique<AudioClip>("stereo", 2, kRate,
                                            std::vector<float>{0.5f, -0.25f, 0.5f, -0.25f});
    auto mono = ConstantClip(0.5f, 2);
    VoiceHandle stereo = Voice(*clip);
    VoiceHandle panned = Voice(*mono);
    // The mono 0.5 becomes 0.5 on the left and 0.25 on the right. Added to the stereo clip's 0.5
    // and -0.25, that gives 1 and 0, so swapped channels or gains would show.
    _mixer.SetStereoGains(panned, {1, 0.5f});
    _mixer.Play(stereo);
    _mixer.Play(panned);
    auto out = Mix(2);
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(Left(out, f), 0.5f + 0.5f);
        EXPECT_EQ(Right(out, f), -0.25f + 0.25f);
    }
}

TEST_F(AudioMixerTest, ClipThatEndsStopsItsVoice) {
    auto clip = ConstantClip(0.5f, 100);
    VoiceHandle voice = Voice(*clip);
    _mixer.Play(voice);
    EXPECT_TRUE(_mixer.IsPlaying(voice));
    auto out = Mix(256);
    // The clip fills frames 0 to 99; the rest of the same buffer must be silence, not a repeat or
    // old data.
    for (int f = 0; f < 256; ++f) ASSERT_EQ(Left(out, f), f < 100 ? 0.5f : 0.0f) << f;
    EXPECT_FALSE(_mixer.IsPlaying(voice));
    EXPECT_FALSE(_mixer.IsPaused(voice));
    EXPECT_EQ(_mixer.Position(voice), 0);

    _mixer.Play(voice);  // and it can be played again
    EXPECT_EQ(Left(Mix(1), 0), 0.5f);
}

TEST_F(AudioMixerTest, LoopingPlaysOnPastTheEnd) {
    auto clip = RampClip(100);
    VoiceHandle voice = Voice(*clip);
    _mixer.SetLoop(voice, true);
    _mixer.Play(voice);
    auto out = Mix(250);
    for (int f = 0; f < 250; ++f) ASSERT_EQ(Left(out, f), clip->Samples()[size_t(f % 100)]) << f;
    EXPECT_TRUE(_mixer.IsPlaying(voice));
    // 250 frames are two whole passes of 100 and 50 frames of the third, and the position counts
    // within the current pass.
    EXPECT_FLOAT_EQ(_mixer.Position(voice), 50.0f / kRate);

    _mixer.SetLoop(voice, false);  // the current pass is the last
    out = Mix(100);
    // The third pass had 50 frames left, so its last sample lands on frame 49 and silence begins
    // at frame 50.
    EXPECT_EQ(Left(out, 49), clip->Samples()[99]);
    EXPECT_EQ(Left(out, 50), 0);
    EXPECT_FALSE(_mixer.IsPlaying(voice));
}

TEST_F(AudioMixerTest, StopSilencesWithoutAClick) {
    auto clip = ConstantClip(0.5f, kRate);
    VoiceHandle voice = Voice(*clip);
    _mixer.Play(voice);
    // Some sound must have been mixed before the stop, or there would be no level to glide down
    // from.
    Mix(64);
    _mixer.Stop(voice);
    EXPECT_FALSE(_mixer.IsPlaying(voice));
    // The state the caller sees changes at once, although the mixing side still has the glide to
    // play.
    EXPECT_EQ(_mixer.Position(voice), 0);
    auto out = Mix(1024);
    EXPECT_LT(Left(out, 0), 0.5f);
    EXPECT_GT(Left(out, 0), 0.4f);  // a glide down, not a jump
    for (int f = 1; f < 1024; ++f) ASSERT_LE(Left(out, f), Left(out, f - 1)) << f;
    EXPECT_EQ(Left(out, 1023), 0);
    for (float s : Mix(256)) ASSERT_EQ(s, 0);

    _mixer.Play(voice);  // a stopped voice starts over from the beginning at full level
    EXPECT_EQ(Left(Mix(1), 0), 0.5f);
}

TEST_F(AudioMixerTest, MuteSilencesButKeepsPlaying) {
    auto clip = ConstantClip(0.5f, kRate);
    VoiceHandle voice = Voice(*clip);
    _mixer.SetMute(voice, true);
    _mixer.Play(voice);
    for (float s : Mix(512)) ASSERT_EQ(s, 0);
    EXPECT_TRUE(_mixer.IsPlaying(voice));
    EXPECT_TRUE(_mixer.IsMuted(voice));
    // A muted voice still moves through its clip: 512 silent frames count as 512 frames of
    // progress.
    EXPECT_FLOAT_EQ(_mixer.Position(voice), 512.0f / kRate);

    _mixer.SetMute(voice, false);
    auto out = Mix(1024);
    EXPECT_LT(Left(out, 0), 0.1f);  // fades back in
    // The ramp has to land exactly on the target, not merely near it.
    EXPECT_EQ(Left(out, 1023), 0.5f);
}

TEST_F(AudioMixerTest, PauseKeepsThePlaceAndUnpauseGoesOnFromIt) {
    auto clip = RampClip(kRate);
    VoiceHandle voice = Voice(*clip);
    _mixer.Play(voice);
    Mix(1000);
    _mixer.Pause(voice);
    EXPECT_TRUE(_mixer.IsPaused(voice));
    EXPECT_FALSE(_mixer.IsPlaying(voice));
    Mix(512);  // the pause glides out within this
    // Read after the glide, since the voice may go on through the clip while it fades; hence at
    // least 1000 frames, not exactly 1000.
    const float held = _mixer.Position(voice);
    EXPECT_GE(held, 1000.0f / kRate);
    for (float s : Mix(2000)) ASSERT_EQ(s, 0);
    EXPECT_EQ(_mixer.Position(voice), held);

    _mixer.Unpause(voice);
    EXPECT_TRUE(_mixer.IsPlaying(voice));
    auto out = Mix(1000);
    // Position is in seconds as a float, so it is rounded back to the nearest frame before it
    // serves as an index.
    const int heldFrame = int(std::lround(held * kRate));
    // The first kRampFrames are still fading in and cannot match the clip. After them, output
    // frame f must be clip frame heldFrame + f, which shows that the fade uses up clip frames too.
    for (int f = MixVoice::kRampFrames; f < 1000; ++f)
        ASSERT_EQ(Left(out, f), clip->Samples()[size_t(heldFrame + f)]) << f;
    EXPECT_GT(_mixer.Position(voice), held);
}

TEST_F(AudioMixerTest, PauseAndUnpauseOnlyActOnAPlayingVoice) {
    auto clip = ConstantClip(0.5f, 64);
    VoiceHandle voice = Voice(*clip);
    _mixer.Unpause(voice);  // never played
    EXPECT_FALSE(_mixer.IsPlaying(voice));
    _mixer.Pause(voice);
    EXPECT_FALSE(_mixer.IsPaused(voice));
    _mixer.Play(voice);
    Mix(128);  // ends
    _mixer.Pause(voice);
    EXPECT_FALSE(_mixer.IsPaused(voice));
    _mixer.Unpause(voice);
    EXPECT_FALSE(_mixer.IsPlaying(voice));
}

TEST_F(AudioMixerTest, ClipChangesAndMissingClips) {
    auto first = ConstantClip(0.5f, kRate);
    auto second = ConstantClip(0.25f, kRate);
    auto empty = ConstantClip(0.5f, 0);
    VoiceHandle voice = _mixer.CreateVoice().Value();
    _mixer.Play(voice);  // no clip: nothing plays
    EXPECT_FALSE(_mixer.IsPlaying(voice));

    _mixer.SetClip(voice, first.get());
    _mixer.Play(voice);
    Mix(16);
    _mixer.SetClip(voice, second.get());  // a new clip stops the old one
    EXPECT_FALSE(_mixer.IsPlaying(voice));
    // Unlike Stop, a change of clip leaves no glide: the very next mix is silent.
    for (float s : Mix(16)) ASSERT_EQ(s, 0);
    _mixer.Play(voice);
    EXPECT_EQ(Left(Mix(1), 0), 0.25f);

    _mixer.SetClip(voice, empty.get());
    // A clip of no frames may be started, but the first mix finds its end and the voice stops.
    _mixer.Play(voice);
    Mix(1);
    EXPECT_FALSE(_mixer.IsPlaying(voice));
    _mixer.SetClip(voice, nullptr);
    _mixer.Play(voice);
    EXPECT_FALSE(_mixer.IsPlaying(voice));
}

TEST_F(AudioMixerTest, ClipAtAnotherRatePlaysAtItsOwnSpeed) {
    // At half the mixer's rate each clip frame covers two output frames. Output frame 21 falls at
    // clip position 10.5, the mean of samples 10 and 11, and the 100 clip frames fill output
    // frames 0 to 199.
    auto clip = RampClip(100, kRate / 2);
    VoiceHandle voice = Voice(*clip);
    _mixer.Play(voice);
    auto out = Mix(300);
    EXPECT_EQ(Left(out, 0), clip->Samples()[0]);
    EXPECT_FLOAT_EQ(Left(out, 21), (clip->Samples()[10] + clip->Samples()[11]) / 2);
    EXPECT_NE(Left(out, 199), 0);
    EXPECT_EQ(Left(out, 200), 0);
    EXPECT_FALSE(_mixer.IsPlaying(voice));
}

TEST_F(AudioMixerTest, StaleHandlesAreHarmless) {
    auto clip = ConstantClip(0.5f, kRate);
    VoiceHandle old = Voice(*clip);
    _mixer.Play(old);
    _mixer.FreeVoice(old);
    EXPECT_FALSE(_mixer.IsValid(old));
    VoiceHandle fresh = Voice(*clip);
    EXPECT_EQ(fresh.index, old.index);  // the slot is reused, under a new generation
    _mixer.Play(fresh);

    // Three kinds of handle that name no live voice: one whose slot now belongs to fresh, a
    // default one, and one with an index far beyond the 8 slots.
    for (VoiceHandle stale : {old, VoiceHandle{}, VoiceHandle{1000, 1}}) {
        _mixer.Stop(stale);
        _mixer.Pause(stale);
        _mixer.SetVolume(stale, 0);
        _mixer.SetMute(stale, true);
        _mixer.SetClip(stale, nullptr);
        _mixer.SetLoop(stale, true);
        _mixer.FreeVoice(stale);
        EXPECT_FALSE(_mixer.IsPlaying(stale));
        EXPECT_FALSE(_mixer.IsPaused(stale));
        EXPECT_FALSE(_mixer.IsLooping(stale));
        EXPECT_EQ(_mixer.Position(stale), 0);
        EXPECT_EQ(_mixer.Volume(stale), 0);
    }
    // old and fresh share a slot, so without the generation check the stop, mute and free above
    // would have hit fresh.
    EXPECT_TRUE(_mixer.IsPlaying(fresh));
    EXPECT_FALSE(_mixer.IsLooping(fresh));
    EXPECT_EQ(Left(Mix(1), 0), 0.5f);
}

TEST_F(AudioMixerTest, RunningOutOfVoicesIsAnError) {
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(_mixer.CreateVoice().Ok());
    auto ninth = _mixer.CreateVoice();
    ASSERT_FALSE(ninth.Ok());
    EXPECT_NE(ninth.ErrorMessage().find("all 8 voices are in use"), std::string::npos);
}

TEST_F(AudioMixerTest, SamplesLiveUntilTheMixingSideHasLetGo) {
    auto clip = ConstantClip(0.5f, kRate);
    // A weak pointer watches the samples without keeping them alive, so it expires when the clip
    // and the mixer have both let go.
    std::weak_ptr<const ClipSamples> samples = clip->SharedSamples();
    VoiceHandle voice = Voice(*clip);
    _mixer.Play(voice);
    clip.reset();  // the asset dies; its sound plays on
    EXPECT_EQ(Left(Mix(8), 7), 0.5f);

    _mixer.FreeVoice(voice);
    _mixer.Update(0);
    EXPECT_FALSE(samples.expired()) << "released before the mixing side saw the voice go";
    // This mix lets the mixing side drop the freed voice; the Update after it can then release the
    // samples. Both steps are needed, in this order.
    Mix(8);
    _mixer.Update(0);
    EXPECT_TRUE(samples.expired());
}

TEST_F(AudioMixerTest, ChangesBeyondTheRingArriveInOrder) {
    auto clip = ConstantClip(0.5f, kRate);
    VoiceHandle voice = Voice(*clip);
    for (int i = 0; i < 3000; ++i) _mixer.SetVolume(voice, float(i % 7) / 7);
    _mixer.SetVolume(voice, 0.5f);
    _mixer.Play(voice);
    auto out = Mix(16);  // drains one ring's worth
    _mixer.Update(0);    // refills from the overflow
    out = Mix(16);
    _mixer.Update(0);
    out = Mix(16);
    _mixer.Update(0);
    out = Mix(16);
    // The last volume of 0.5 on a clip of 0.5 gives 0.25. The earlier volumes run from 0 to 6/7 in
    // sevenths and none equals 0.5, so one applied last by mistake would show.
    EXPECT_EQ(Left(out, 15), 0.25f);
}

TEST_F(AudioMixerTest, UnchangedSettingsSendNothingAndGainsWaitAsOneValue) {
    auto clip = ConstantClip(0.5f, kRate);
    VoiceHandle voice = Voice(*clip);
    _mixer.Play(voice);
    // Every frame's placement, unchanged, as a source reports it: no change, no command.
    for (int i = 0; i < 5000; ++i) {
        _mixer.SetStereoGains(voice, {1, 1});
        _mixer.SetVolume(voice, 1);
    }
    EXPECT_EQ(_mixer.PendingCommands(), 0u);
    // Past a full ring, gain changes keep one waiting value: the newest.
    for (int i = 0; i < 5000; ++i) _mixer.SetVolume(voice, float(i % 7) / 7);
    _mixer.SetVolume(voice, 0.5f);
    EXPECT_EQ(_mixer.PendingCommands(), 0u) << "gains are not queued behind the ring";
    Mix(16);
    _mixer.Update(0);
    EXPECT_EQ(Left(Mix(256), 255), 0.25f) << "after the ramp of one change";
}

TEST_F(AudioMixerTest, AStalledOutputHoldsABoundedQueueThenGoesOnSilent) {
    auto clip = ConstantClip(0.5f, kRate / 100);  // 10 ms
    VoiceHandle voice = Voice(*clip);
    // Nobody mixes: every play and stop waits. Far more of them than the queue may hold.
    size_t most = 0;
    // Each round asks for a play and a stop with no mix between them, so the ring fills and
    // commands start to wait behind it.
    for (int i = 0; i < 3 * int(AudioMixer::kPendingLimit); ++i) {
        _mixer.Play(voice);
        _mixer.SetStereoGains(voice, {float(i % 5) / 5, 1});
        _mixer.Stop(voice);
        most = std::max(most, _mixer.PendingCommands());
    }
    EXPECT_LE(most, AudioMixer::kPendingLimit);
    auto warning = _mixer.TakeStallWarning();
    ASSERT_TRUE(warning);
    EXPECT_NE(warning->find("the game goes on without sound"), std::string::npos);
    EXPECT_FALSE(_mixer.TakeStallWarning()) << "said once";
    // Going silent also empties the queue, so nothing is left waiting for an output that does not
    // take it.
    EXPECT_EQ(_mixer.PendingCommands(), 0u);
    // Silent, sounds still end on time.
    _mixer.Play(voice);
    EXPECT_TRUE(_mixer.IsPlaying(voice));
    // Time now comes from Update instead of from mixing: 0.05 s is well past the clip's 10 ms, so
    // the voice ends without a MixInto.
    _mixer.Update(0.05f);
    EXPECT_FALSE(_mixer.IsPlaying(voice));
}

TEST(AudioMixerThreadTest, MainThreadChangesWhileAnotherThreadMixes) {
    AudioMixer mixer(kRate, 16);
    std::atomic<bool> running{true};
    std::thread mixing([&] {
        std::vector<float> out(2 * 256);
        while (running.load()) mixer.MixInto(out.data(), 256);
    });
    // Each clip dies at the end of its round, so a pointer here that has not expired after the
    // last mixes means the mixer still holds the samples.
    std::vector<std::weak_ptr<const ClipSamples>> released;
    for (int round = 0; round < 300; ++round) {
        auto clip = ConstantClip(0.1f, 64 + round);
        released.push_back(clip->SharedSamples());
        VoiceHandle voice = mixer.CreateVoice().Value();
        mixer.SetClip(voice, clip.get());
        // Looping voices, on even rounds, cannot end by themselves; they go away just because
        // FreeVoice reaches the mixing side. Rounds divisible by three are freed while paused.
        mixer.SetLoop(voice, round % 2 == 0);
        mixer.Play(voice);
        mixer.SetVolume(voice, 0.5f);
        if (round % 3 == 0) mixer.Pause(voice);
        mixer.Update(0);
        mixer.FreeVoice(voice);
    }
    // The mixing thread has to be joined before this thread calls MixInto itself, so that one
    // thread mixes at a time.
    running = false;
    mixing.join();
    std::vector<float> out(2 * 16);
    for (int i = 0; i < 4; ++i) {  // what did not fit the ring follows over a few mixes
        mixer.MixInto(out.data(), 16);
        mixer.Update(0);
    }
    EXPECT_EQ(mixer.VoicesInUse(), 0);
    for (const auto& r : released) EXPECT_TRUE(r.expired());
    for (float s : out) EXPECT_EQ(s, 0);
}

}  // namespace
}  // namespace engine
