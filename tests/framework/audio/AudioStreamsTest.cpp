// Streams: pooled and on callers' own sources, their builder, the layers they combine, their end.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AudioFixture.h"
#include "framework/audio/AudioContainerExtensions.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioStream.h"
#include "framework/audio/AudioStreamExtensions.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/audio/AudioVolumeManager.h"
#include "framework/pooling/PoolableElement.h"

using namespace dravent;

namespace {

// The three services, made as start-up makes them.
class Streams : public audiotest::AudioFixture {
protected:
    // Members are made in the order declared. The pool is read from player, so it must stay below
    // it, and master stands ready before player brings in the ten copies that listen to it.
    AudioGroupManager& groups = Make("AudioGroupManager").AddComponent<AudioGroupManager>();
    AudioVolumeManager& master = Make("AudioVolumeManager").AddComponent<AudioVolumeManager>();
    AudioStreamManager& player = Make("AudioPlayer").AddComponent<AudioStreamManager>();
    Pool& pool = *player.StreamPool();

    // Without a source the builder takes a stream from the pool. Play hands back the interface
    // type, hence the cast; a null from Play stays null, so callers can assert on it.
    AudioStream* PlayPooled(engine::AudioClip* clip, bool loop = false) {
        return dynamic_cast<AudioStream*>(
            AudioStream::GetBuilder().SetClip(clip).SetLoop(loop).Play());
    }
};

TEST_F(Streams, ThePoolStartsWithTenIdleFlatStreams) {
    EXPECT_EQ(pool.Owner().Name(), "Pool_AudioStreams");
    EXPECT_EQ(&pool.Owner().GetScene(), &world.KeptScene());
    EXPECT_EQ(pool.Count(), 10u);
    EXPECT_EQ(pool.InactiveCount(), 10u);
    const engine::AudioSource* source = pool.Template()->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->SpatialBlend(), 0.0f);
    EXPECT_EQ(source->MinDistance(), 1.7014117e38f);
    EXPECT_EQ(source->MaxDistance(), 1.7014117e38f);
    // Each idle copy listens to its own and the master layer, once.
    EXPECT_EQ(master.Settings().OnVolumeChanged().Count(), 10u);
}

// When the clip runs out, the copy is switched off, leaves the group, drops its clip and counts as
// inactive again. It is deactivated and not destroyed, which is why the test may still use the
// stream pointer after the end.
TEST_F(Streams, APooledStreamPlaysInTheDefaultGroupAndReturnsWhenItEnds) {
    AudioStream* stream = PlayPooled(&Clip("tone"));
    ASSERT_NE(stream, nullptr);
    engine::Ref<engine::SceneObject> object(&stream->Owner());
    EXPECT_EQ(stream->Group(), groups.DefaultGroup());
    EXPECT_EQ(groups.DefaultGroup()->Streams(), IAudioGroup::StreamList{stream});
    EXPECT_NEAR(MixLevel(), kTone, 1e-4f);
    EXPECT_EQ(pool.ActiveCount(), 1u);

    PlayOut();
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_TRUE(groups.DefaultGroup()->Streams().empty());
    EXPECT_EQ(stream->Clip(), nullptr);

    // The copy returned last is handed out first.
    EXPECT_EQ(&PlayPooled(&Clip("again"))->Owner(), object.Get());
}

// The pool starts with ten copies, so the eleventh sound playing at once needs a new one. That
// copy stays when all have ended, leaving 11 idle, and it listens to the master layer like the
// others, which makes 11 listeners.
TEST_F(Streams, ElevenOverlappingSoundsGrowThePoolByOne) {
    engine::AudioClip& tone = Clip("tone");
    for (int i = 0; i < 11; ++i) ASSERT_NE(PlayPooled(&tone), nullptr);
    EXPECT_EQ(pool.Count(), 11u);
    EXPECT_EQ(pool.ActiveCount(), 11u);
    PlayOut();
    EXPECT_EQ(pool.InactiveCount(), 11u);
    EXPECT_EQ(master.Settings().OnVolumeChanged().Count(), 11u);
}

TEST_F(Streams, CompletionCallbacksFindTheStreamAlreadyResetAndRunOnce) {
    engine::AudioClip& tone = Clip("tone");
    int calls = 0;
    bool sawReset = false;
    // Captured by reference and filled from Play's result, so it must be set before the callback
    // reads it. That holds here because completion comes from Stop, after Play has returned.
    AudioStream* stream = nullptr;
    stream = dynamic_cast<AudioStream*>(AudioStream::GetBuilder()
                                            .SetClip(&tone)
                                            .SetID("blip")
                                            .SetOnComplete([&] {
                                                ++calls;
                                                sawReset = stream->Clip() == nullptr &&
                                                           stream->Group() == nullptr &&
                                                           stream->ID().empty() &&
                                                           !stream->Owner().ActiveSelf();
                                            })
                                            .Play());
    ASSERT_NE(stream, nullptr);
    // Completion happens inside this call, with no frame needed. The reset comes first, so the
    // callback sees no clip, group or id and an inactive object.
    stream->Stop();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sawReset);
    stream->Stop();
    PlayOut();
    EXPECT_EQ(calls, 1);
}

// The order at completion matters: the stream resets, returns to the pool, and only then calls
// back, so the callback can be handed the same copy for a new play. Clearing the callbacks after
// running them would wipe the ones that new play has just set, and secondEnded would stay 0.
TEST_F(Streams, ASoundPlayedFromAnotherOnesCompletionKeepsItsOwnCallbacks) {
    engine::AudioClip& tone = Clip("tone");
    int secondEnded = 0;
    AudioStream* second = nullptr;
    AudioStream* first = dynamic_cast<AudioStream*>(
        AudioStream::GetBuilder()
            .SetClip(&tone)
            .SetOnComplete([&] {
                // The first stream is back in the pool: the new play gets the same copy.
                second = dynamic_cast<AudioStream*>(AudioStream::GetBuilder()
                                                        .SetClip(&tone)
                                                        .SetOnComplete([&] { ++secondEnded; })
                                                        .Play());
            })
            .Play());
    ASSERT_NE(first, nullptr);
    PlayOut();
    ASSERT_EQ(second, first) << "the most recently returned copy is handed out";
    EXPECT_TRUE(second->Owner().ActiveSelf()) << "and plays";
    PlayOut();
    EXPECT_EQ(secondEnded, 1) << "the second play's callbacks survive the first's completion";
    EXPECT_EQ(pool.InactiveCount(), pool.Count()) << "and its copy came back to the pool";
    EXPECT_EQ(pool.Count(), 10u);
}

// A loop has no end of its own: after five play-outs the tone still sounds and nothing has
// completed. The callback is attached after Play and still runs when Stop ends the stream.
TEST_F(Streams, ALoopingStreamEndsOnlyThroughStop) {
    int calls = 0;
    AudioStream* stream = PlayPooled(&Clip("tone"), true);
    AudioStreamExtensions::SetOnComplete(stream, [&] { ++calls; });
    for (int i = 0; i < 5; ++i) PlayOut();
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(MixLevel(), kTone, 1e-4f);
    AudioStreamExtensions::Stop(stream);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(MixLevel(), 0.0f, 1e-6f);
}

// With nothing to play, the stream counts as ended once a frame has passed. Its callback runs and
// the copy goes back, where it would otherwise stay taken for good.
TEST_F(Streams, AStreamWithoutAClipCompletesOnTheNextFrame) {
    int calls = 0;
    AudioStream::GetBuilder().SetOnComplete([&] { ++calls; }).Play();
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pool.ActiveCount(), 0u);
}

TEST_F(Streams, ABuilderDroppedUnplayedGivesItsStreamBack) {
    {
        // GetBuilder takes the stream out of the pool straight away, before any Play, so the
        // builder holds an active copy. Its destructor at the end of this scope gives the copy
        // back.
        AudioStream::Builder builder = AudioStream::GetBuilder();
        builder.SetClip(&Clip("tone"));
        EXPECT_EQ(pool.ActiveCount(), 1u);
        Frames(2);  // a stream being configured has not ended
        EXPECT_EQ(pool.ActiveCount(), 1u);
    }
    EXPECT_EQ(pool.ActiveCount(), 0u);

    // Play hands the stream over and leaves the builder empty, so a second call has nothing to
    // play: it logs and returns null.
    AudioStream::Builder played = AudioStream::GetBuilder();
    EXPECT_NE(played.Play(), nullptr);
    EXPECT_EQ(played.Play(), nullptr);  // at most once
    EXPECT_TRUE(Logged("holds no stream"));
}

// What a restart on the same clip relies on: a stopped pooled stream is silent, idle and out of
// its group within the call, so the next play may take that very stream again.
TEST_F(Streams, AStoppedPooledStreamIsSilentIdleAndUngroupedAtOnce) {
    engine::AudioClip& click = Clip("click", 1);
    IAudioStream* stream = PlayPooled(&click);
    ASSERT_NE(stream, nullptr);
    EXPECT_NEAR(MixLevel(), kTone, 1e-4f);
    ASSERT_EQ(groups.GetStreamsByClip(&click).size(), 1u);

    AudioStreamExtensions::Stop(stream);
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_TRUE(groups.GetStreamsByClip(&click).empty());
    EXPECT_NEAR(MixLevel(), 0, 1e-4f);

    EXPECT_EQ(PlayPooled(&click), stream) << "the idle stream is the first one reused";
    EXPECT_EQ(pool.ActiveCount(), 1u);
}

// The expected volume is own times master, and times group as well when the stream is in the group
// and the Volume flag is not set.
struct VolumeCase {
    const char* name;
    float own, group, masterVolume;
    bool inGroup;
    OverrideSettingsFlag flags;
    float expected;
};

// Own 0.5 times group 0.5 gives 0.25, and a master of 0.5 brings that to 0.125. The Volume flag
// drops the group factor and leaves 0.5, whereas the Mute flag has no bearing on volume and keeps
// 0.25. Both the source's volume and the level in the mix are checked.
TEST_F(Streams, TheSoundReachingTheMixFollowsTheEffectiveVolume) {
    const std::vector<VolumeCase> cases = {
        {"own and group", 0.5f, 0.5f, 1, true, OverrideSettingsFlag::None, 0.25f},
        {"group volume overridden", 0.5f, 0.5f, 1, true, OverrideSettingsFlag::Volume, 0.5f},
        {"mute override keeps the group volume", 0.5f, 0.5f, 1, true, OverrideSettingsFlag::Mute,
         0.25f},
        {"no group", 0.5f, 0.5f, 1, false, OverrideSettingsFlag::None, 0.5f},
        {"master too", 0.5f, 0.5f, 0.5f, true, OverrideSettingsFlag::None, 0.125f},
    };
    engine::AudioClip& tone = Clip("tone", 1);
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Master and the Effects group are shared by all rows, so both are written anew for each
        // row and nothing carries over.
        master.Settings().SetVolume(c.masterVolume);
        AudioGroup* group = groups.GetGroup("Effects");
        group->Settings().SetVolume(c.group);
        engine::AudioSource& source = Source();
        source.SetClip(&tone);
        AudioStream::Builder builder = AudioStream::GetBuilder(source);
        builder.SetVolume(c.own).SetOverrideGroupFlags(c.flags);
        if (c.inGroup) builder.SetGroup(group);
        auto* stream = dynamic_cast<AudioStream*>(builder.SetClip(&tone).Play());
        if (!c.inGroup) stream->SetGroup(nullptr);  // Play joins the default group otherwise
        stream->InternalUpdate();
        EXPECT_FLOAT_EQ(source.Volume(), c.expected);
        EXPECT_NEAR(MixLevel(), kTone * c.expected, 1e-4f);
        // The mix would still hold this sound, so the stream goes with its source before the next
        // row measures its own level.
        world.DestroyImmediate(&source.Owner());
    }
}

// No frame is asked for between a change and its reading. The level starts at own 0.5 times group
// 0.5, which is 0.25. Overriding the group's volume gives 0.5, a master of 0.4 makes it 0.2, and
// raising own to 1 makes it 0.4, with the group's 0.5 still left out.
TEST_F(Streams, OverridesAndLayerChangesReapplyAtOnce) {
    AudioGroup* group = groups.GetGroup("Effects");
    group->Settings().SetVolume(0.5f);
    auto* stream = dynamic_cast<AudioStream*>(
        AudioStream::GetBuilder().SetClip(&Clip("tone", 1)).SetGroup(group).SetVolume(0.5f).Play());
    EXPECT_NEAR(MixLevel(), kTone * 0.25f, 1e-4f);
    AudioStreamExtensions::SetOverrideGroupFlags(stream, OverrideSettingsFlag::Volume);
    EXPECT_NEAR(MixLevel(), kTone * 0.5f, 1e-4f);
    AudioContainerExtensions::SetVolume(&master, 0.4f);
    EXPECT_NEAR(MixLevel(), kTone * 0.2f, 1e-4f);
    AudioContainerExtensions::SetVolume(stream, 1.0f);
    EXPECT_NEAR(MixLevel(), kTone * 0.4f, 1e-4f);
}

// Three copies are played and returned, and then one is taken again. If a play added a listener
// where the copy already has one, the count would exceed the ten copies plus the test's own
// handler.
TEST_F(Streams, AMasterVolumeChangeReachesEverySubscribedStreamOnce) {
    engine::AudioClip& tone = Clip("tone");
    for (int round = 0; round < 3; ++round) PlayPooled(&tone);  // reuse must not resubscribe
    PlayOut();
    AudioStream* playing = PlayPooled(&tone, true);
    int heard = 0;
    master.Settings().OnVolumeChanged().Add([&](float) { ++heard; });
    master.Settings().SetVolume(0.3f);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(master.Settings().OnVolumeChanged().Count(), 11u);  // ten copies and this test
    // Idle copies follow the master too. Their own volume is 1 and they have no group, so their
    // sources hold the master's 0.3 unchanged.
    for (size_t i = 0; i < pool.Owner().GetTransform().Children().size(); ++i) {
        auto* copy = pool.Owner().GetTransform().Children()[i]->Owner().GetComponent<AudioStream>();
        EXPECT_FLOAT_EQ(copy->Source()->Volume(), 0.3f);
    }
    EXPECT_FLOAT_EQ(playing->Source()->Volume(), 0.3f);
}

struct FlagCase {
    const char* name;
    bool own, group, masterFlag;
    OverrideSettingsFlag flags;
    bool expected;
};

// The effective flag is own or master or group, with the group left out when its override flag is
// set. The rows set both override bits together, so that one table serves the mute round and the
// pause round alike.
TEST_F(Streams, AnyTakingPartLayerMutesOrPauses) {
    const std::vector<FlagCase> cases = {
        {"all clear", false, false, false, OverrideSettingsFlag::None, false},
        {"own", true, false, false, OverrideSettingsFlag::None, true},
        {"group", false, true, false, OverrideSettingsFlag::None, true},
        {"master", false, false, true, OverrideSettingsFlag::None, true},
        {"group overridden", false, true, false,
         OverrideSettingsFlag::Mute | OverrideSettingsFlag::Pause, false},
        {"master is never overridden", false, false, true,
         OverrideSettingsFlag::Mute | OverrideSettingsFlag::Pause, true},
    };
    engine::AudioClip& tone = Clip("tone", 1);
    AudioGroup* group = groups.GetGroup("Effects");
    for (bool pause : {false, true}) {
        for (const FlagCase& c : cases) {
            SCOPED_TRACE(std::string(pause ? "pause: " : "mute: ") + c.name);
            int completed = 0;
            auto* stream = dynamic_cast<AudioStream*>(AudioStream::GetBuilder()
                                                          .SetClip(&tone)
                                                          .SetGroup(group)
                                                          .SetOverrideGroupFlags(c.flags)
                                                          .SetOnComplete([&] { ++completed; })
                                                          .Play());
            const auto set = [pause](AudioSettingsLayer& layer, bool on) {
                pause ? layer.SetPause(on) : layer.SetMute(on);
            };
            set(stream->Settings(), c.own);
            set(group->Settings(), c.group);
            set(master.Settings(), c.masterFlag);
            // Gives the stream's update a chance to run, and with it any mistaken completion: a
            // paused source is silent, but it must not be taken for a finished one.
            Frames(1);
            engine::AudioSource* source = stream->Source();
            if (pause)
                EXPECT_EQ(source->IsPaused(), c.expected);
            else
                EXPECT_EQ(source->Mute(), c.expected);
            EXPECT_NEAR(MixLevel(), c.expected ? 0.0f : kTone, 1e-4f);
            // Paused by any layer is not ended.
            EXPECT_EQ(completed, 0);
            set(group->Settings(), false);
            set(master.Settings(), false);
            // The group and master outlive the row and were cleared by hand, while the stream's
            // own flag goes with its reset. Stop completes the stream even when it is muted or
            // paused.
            AudioStreamExtensions::Stop(stream);
            EXPECT_EQ(completed, 1);
        }
    }
}

// A paused clip makes no progress, so more than its length can pass without completion. Once
// unpaused it sounds at full level and still needs a play-out of its own to end.
TEST_F(Streams, AStreamBuiltPausedStaysSilentUntilUnpaused) {
    int completed = 0;
    auto* stream = dynamic_cast<AudioStream*>(AudioStream::GetBuilder()
                                                  .SetClip(&Clip("tone"))
                                                  .SetPause(true)
                                                  .SetOnComplete([&] { ++completed; })
                                                  .Play());
    EXPECT_NEAR(MixLevel(), 0.0f, 1e-6f);
    PlayOut();
    EXPECT_EQ(completed, 0);
    stream->Settings().SetPause(false);
    EXPECT_NEAR(MixLevel(256), kTone, 1e-4f);
    PlayOut();
    EXPECT_EQ(completed, 1);
}

// With a source in the options the pool is left alone. Such a stream is not reset on completion as
// a pooled one is: it keeps its clip and group until its object is destroyed. It then leaves the
// group and takes its listener off the master layer, which falls back to the pool's ten.
TEST_F(Streams, AStreamOnACallersSourceStaysAndDropsEverythingWhenDestroyed) {
    engine::AudioSource& source = Source("hero");
    engine::AudioClip& tone = Clip("tone");
    int completed = 0;
    AudioStream::PlayOptions options;
    options.clip = &tone;
    options.source = &source;
    options.volume = 0.5f;
    options.id = "voice";
    options.onComplete = [&] { ++completed; };
    IAudioStream* stream = AudioStream::Play(options);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_EQ(stream->ID(), "voice");
    EXPECT_NEAR(MixLevel(), kTone * 0.5f, 1e-4f);
    PlayOut();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(stream->Clip(), &tone);  // kept after completion
    EXPECT_EQ(stream->Group(), groups.DefaultGroup());

    world.DestroyImmediate(&source.Owner());
    EXPECT_TRUE(groups.DefaultGroup()->Streams().empty());
    EXPECT_EQ(master.Settings().OnVolumeChanged().Count(), 10u);
    master.Settings().SetVolume(0.5f);  // nobody calls into the destroyed stream
}

TEST_F(Streams, EachCreateFromSourceAddsAStream) {
    engine::AudioSource& source = Source();
    AudioStream& a = AudioStream::CreateFromSource(source);
    AudioStream& b = AudioStream::CreateFromSource(source);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.Source(), &source);
    EXPECT_EQ(b.Source(), &source);
}

TEST_F(Streams, ExtensionsReportAMissingStreamOrContainer) {
    using Call = std::function<void()>;
    // Each call passes null and must return null after logging which kind of thing was missing.
    // The container calls name their template type because a bare null gives nothing to deduce it
    // from.
    const std::vector<std::pair<Call, const char*>> calls = {
        {[] { EXPECT_EQ(AudioStreamExtensions::SetID(nullptr, "x"), nullptr); }, "Stream"},
        {[] { EXPECT_EQ(AudioStreamExtensions::Stop(nullptr), nullptr); }, "Stream"},
        {[] { EXPECT_EQ(AudioStreamExtensions::SetOnComplete(nullptr, {}), nullptr); }, "Stream"},
        {[] { EXPECT_EQ(AudioStreamExtensions::SetOverrideGroupFlags(nullptr, {}), nullptr); },
         "Stream"},
        {[] { EXPECT_EQ(AudioContainerExtensions::SetMute<IAudioGroup>(nullptr, true), nullptr); },
         "Container"},
        {[] {
             EXPECT_EQ(AudioContainerExtensions::TweenVolume<IAudioStream>(nullptr, 1, 1), nullptr);
         },
         "Container"},
    };
    for (const auto& [call, what] : calls) {
        // Emptied before each call, so that comparing with a one-entry list shows this message was
        // logged exactly once.
        logged.clear();
        call();
        EXPECT_EQ(logged, std::vector<std::string>{std::string(what) + " not found."});
    }
}

// The last argument receives the tween itself, which is where a caller can attach its own
// OnComplete. The fade takes half a second, and 40 frames are enough for it.
TEST_F(Streams, ContainerTweensHandTheTweenToTheCaller) {
    AudioGroup* group = groups.MusicGroup();
    bool completed = false;
    AudioContainerExtensions::TweenVolume(group, 0, 0.5f, [&](engine::Tween& tween) {
        tween.OnComplete([&completed] { completed = true; });
    });
    Frames(40);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(group->Settings().Volume(), 0.0f);
}

// A Ref is needed because the object is gone after the next frame. The first manager stays the
// instance, and its pool keeps its ten copies.
TEST_F(Streams, ASecondStreamManagerRemovesItself) {
    engine::Ref<engine::SceneObject> second(&Make("AudioPlayer"));
    second->AddComponent<AudioStreamManager>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioStreamManager::Instance(), &player);
    EXPECT_EQ(pool.Count(), 10u);
}

}  // namespace
