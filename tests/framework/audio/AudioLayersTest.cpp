// Settings layers, groups, the group manager and the master volume service.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <new>
#include <vector>

#include "AudioFixture.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/tween/Tween.h"
#include "framework/audio/AudioFrameworkComponents.h"
#include "framework/audio/AudioGroupExtensions.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioSettingsLayer.h"
#include "framework/audio/AudioStream.h"
#include "framework/audio/AudioVolumeManager.h"
#include "support/TempFolder.h"

using namespace dravent;

namespace {

// What a layer raised.
struct Heard {
    std::vector<float> volumes;
    std::vector<bool> mutes;
    std::vector<bool> pauses;

    // The handlers capture this and are not taken off again, so the object must stay in place for
    // as long as the layer can still raise.
    void Listen(AudioSettingsLayer& layer) {
        layer.OnVolumeChanged().Add([this](float v) { volumes.push_back(v); });
        layer.OnMute().Add([this](bool b) { mutes.push_back(b); });
        layer.OnPause().Add([this](bool b) { pauses.push_back(b); });
    }
};

class Layers : public audiotest::AudioFixture {};

// One row: prepare brings a fresh layer into its starting state unheard, and the three lists hold
// exactly what write must raise, in order.
struct WriteCase {
    const char* name;
    std::function<void(AudioSettingsLayer&)> prepare;  // before listening
    std::function<void(AudioSettingsLayer&)> write;
    std::vector<float> volumes;
    std::vector<bool> mutes;
    std::vector<bool> pauses;
    float volume;
};

// Volume and flags follow different rules: a volume write raises even when the value is already
// held, while a mute or pause write raises only on a change. Reset keeps to both. On a layer at
// 0.2, muted and paused, it raises volume 1, mute false and pause false; on a fresh layer the
// flags are clear already, so volume 1 is all that is heard.
TEST_F(Layers, WritesRaiseAsTheyShould) {
    const auto nothing = [](AudioSettingsLayer&) {};
    const std::vector<WriteCase> cases = {
        {"same volume twice raises twice",
         nothing,
         [](AudioSettingsLayer& l) { l.SetVolume(0.5f), l.SetVolume(0.5f); },
         {0.5f, 0.5f},
         {},
         {},
         0.5f},
        {"same mute twice raises once",
         nothing,
         [](AudioSettingsLayer& l) { l.SetMute(true), l.SetMute(true); },
         {},
         {true},
         {},
         1},
        {"same pause twice raises once",
         nothing,
         [](AudioSettingsLayer& l) { l.SetPause(true), l.SetPause(true); },
         {},
         {},
         {true},
         1},
        {"clearing a clear flag raises nothing",
         nothing,
         [](AudioSettingsLayer& l) { l.SetMute(false), l.SetPause(false); },
         {},
         {},
         {},
         1},
        {"reset of a fresh layer raises the volume only",
         nothing,
         [](AudioSettingsLayer& l) { l.Reset(); },
         {1},
         {},
         {},
         1},
        {"reset of a set layer clears both flags",
         [](AudioSettingsLayer& l) { l.SetVolume(0.2f), l.SetMute(true), l.SetPause(true); },
         [](AudioSettingsLayer& l) { l.Reset(); },
         {1},
         {false},
         {false},
         1},
        {"volumes outside 0..1 are kept",
         nothing,
         [](AudioSettingsLayer& l) { l.SetVolume(1.5f), l.SetVolume(-1); },
         {1.5f, -1},
         {},
         {},
         -1},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSettingsLayer layer;
        c.prepare(layer);
        Heard heard;
        heard.Listen(layer);
        c.write(layer);
        EXPECT_EQ(heard.volumes, c.volumes);
        EXPECT_EQ(heard.mutes, c.mutes);
        EXPECT_EQ(heard.pauses, c.pauses);
        EXPECT_FLOAT_EQ(layer.Volume(), c.volume);
    }
}

// The fade runs from the fresh layer's 1 down to 0 in one second. After 30 frames it must be part
// way, with the last raised value equal to the one held, and 70 frames in all must finish it.
TEST_F(Layers, AVolumeTweenRunsToItsEndReportingEachStep) {
    AudioSettingsLayer layer;
    Heard heard;
    heard.Listen(layer);
    layer.TweenVolume(0, 1);
    Frames(30);
    ASSERT_FALSE(heard.volumes.empty());
    EXPECT_GT(layer.Volume(), 0.0f);
    EXPECT_LT(layer.Volume(), 1.0f);
    EXPECT_FLOAT_EQ(heard.volumes.back(), layer.Volume());
    Frames(40);
    EXPECT_FLOAT_EQ(layer.Volume(), 0.0f);
    EXPECT_FALSE(layer.IsTweening());
}

struct InterruptCase {
    const char* name;
    std::function<void(AudioSettingsLayer&)> interrupt;
    float volumeAfter;  // some frames later
};

// The interruption comes 60 frames into a two-second fade from 1 to 0. The 90 frames after it are
// enough for a fade that was still alive to reach 0 and overwrite the result. The second tween
// ends at 2, which also shows that a target above 1 is not clamped.
TEST_F(Layers, AVolumeTweenIsInterruptedWhereItIs) {
    const std::vector<InterruptCase> cases = {
        {"volume write", [](AudioSettingsLayer& l) { l.SetVolume(0.8f); }, 0.8f},
        {"reset", [](AudioSettingsLayer& l) { l.Reset(); }, 1.0f},
        {"stop", [](AudioSettingsLayer& l) { l.StopTween(); }, -1},  // -1: where it stopped
        {"a second tween", [](AudioSettingsLayer& l) { l.TweenVolume(2, 0.5f); }, 2.0f},
    };
    for (const InterruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSettingsLayer layer;
        engine::Tween first = layer.TweenVolume(0, 2);
        Frames(60);
        const float midway = layer.Volume();
        ASSERT_GT(midway, 0.0f);
        ASSERT_LT(midway, 1.0f);
        c.interrupt(layer);
        // No frame runs in between: the old tween must be dead when the interrupting call returns.
        EXPECT_FALSE(first.IsActive());
        Frames(90);
        EXPECT_FLOAT_EQ(layer.Volume(), c.volumeAfter < 0 ? midway : c.volumeAfter);
    }
}

TEST_F(Layers, FlagWritesLeaveTheVolumeTweenRunning) {
    AudioSettingsLayer layer;
    engine::Tween tween = layer.TweenVolume(0, 1);
    Frames(10);
    layer.SetMute(true);
    layer.SetPause(true);
    EXPECT_TRUE(tween.IsActive());
    Frames(60);
    EXPECT_FLOAT_EQ(layer.Volume(), 0.0f);
}

TEST_F(Layers, ALayerDestroyedMidTweenStopsItsTween) {
    // The layer lives in storage of the test's own, so that writes after its end can be seen.
    alignas(AudioSettingsLayer) std::array<unsigned char, sizeof(AudioSettingsLayer)> storage{};
    // Placement new leaves the lifetime to the test: the destructor is called by hand below, and
    // the bytes can still be read after it because the array owns them.
    auto* layer = new (storage.data()) AudioSettingsLayer();
    engine::Tween tween = layer->TweenVolume(0, 1);
    Frames(5);
    EXPECT_GT(layer->Volume(), 0.0f);
    EXPECT_LT(layer->Volume(), 1.0f);
    layer->~AudioSettingsLayer();
    EXPECT_FALSE(tween.IsActive());
    // Fills the dead layer with a known byte. A tween still running would store its next volume
    // here during the following frames and break the pattern.
    storage.fill(0xA5);
    Frames(5);
    EXPECT_TRUE(std::all_of(storage.begin(), storage.end(), [](unsigned char b) {
        return b == 0xA5;
    })) << "something wrote into the dead layer";
}

class Groups : public audiotest::AudioFixture {
protected:
    AudioGroupManager& manager = Make("AudioGroupManager").AddComponent<AudioGroupManager>();

    // Builds a stream on a source of its own without playing it. Having the clip on the source
    // beforehand is enough for lookups by clip to find the stream. A null group leaves it
    // ungrouped, and the order of calls decides the joining order that lookups report.
    AudioStream& StreamIn(AudioGroup* group, std::string id, engine::AudioClip* clip) {
        engine::AudioSource& source = Source();
        source.SetClip(clip);
        AudioStream& stream = AudioStream::CreateFromSource(source);
        stream.SetID(std::move(id));
        stream.SetGroup(group);
        return stream;
    }
};

// Asking for an unknown id appends a group, so Effects makes the count 3; asking again returns the
// same object and the count stays at 3. An empty id gives null instead of a group.
TEST_F(Groups, TheManagerStartsWithMusicThenDefaultAndMakesGroupsOnDemand) {
    ASSERT_EQ(AudioGroupManager::Instance(), &manager);
    ASSERT_EQ(manager.GroupCount(), 2u);
    EXPECT_EQ(manager.GroupAt(0).ID(), "Music");
    EXPECT_EQ(manager.GroupAt(1).ID(), "Default");
    EXPECT_EQ(manager.MusicGroup(), &manager.GroupAt(0));
    EXPECT_EQ(manager.DefaultGroup(), &manager.GroupAt(1));

    AudioGroup* effects = manager.GetGroup("Effects");
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(manager.GroupCount(), 3u);
    EXPECT_EQ(manager.GetGroup("Effects"), effects);
    EXPECT_EQ(manager.GetGroup("Music"), manager.MusicGroup());
    EXPECT_EQ(manager.GroupCount(), 3u);
    EXPECT_EQ(manager.GetGroup(""), nullptr);
}

// Groups set in the scene come first, with their settings; the standard ones join when missing.
TEST(SceneSetGroups, AreKeptInOrderAndTheStandardOnesJoinWhenMissing) {
    enginetest::TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    std::filesystem::create_directories(folder.path / "templates");
    // The stream is a temporary: it is closed at the end of this statement, so the whole file is
    // written before the template is loaded.
    std::ofstream(folder.path / "templates/Groups.json") << R"({"name": "AudioGroupManager",
        "components": [{"type": "AudioGroupManager", "_groups": [
            {"_id": "Voices", "_settings": {"_volume": 0.25}},
            {"_id": "Music", "_settings": {"_mute": true}}]}]})";
    engine::World world;
    auto& assets = world.AddModule<engine::AssetDatabase>(folder.path);
    RegisterAudioFrameworkComponents(world);
    auto loaded = assets.LoadTemplate("templates/Groups");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    auto& manager = *world.Instantiate(*loaded.Value()).GetComponent<AudioGroupManager>();
    ASSERT_EQ(AudioGroupManager::Instance(), &manager);
    // The template gives two groups, Voices and Music. Default is the one missing, so it is
    // appended at index 2, while Music is recognised at index 1 and keeps its mute.
    ASSERT_EQ(manager.GroupCount(), 3u);
    EXPECT_EQ(manager.GroupAt(0).ID(), "Voices");
    EXPECT_FLOAT_EQ(manager.GroupAt(0).Settings().Volume(), 0.25f);
    EXPECT_EQ(manager.MusicGroup(), &manager.GroupAt(1));
    EXPECT_TRUE(manager.MusicGroup()->Settings().Mute());
    EXPECT_EQ(manager.DefaultGroup(), &manager.GroupAt(2));
    EXPECT_EQ(manager.GetGroup("Voices"), &manager.GroupAt(0));
    // Destroying the manager clears the static Instance. One left behind would make the next
    // test's manager take itself for a second and remove itself.
    world.DestroyImmediate(&manager.Owner());
}

// Two clips share the name tone, so a lookup by name finds a and b in the order they joined, while
// a lookup by clip pointer finds b alone. Across groups the manager's order wins over joining
// order: a joined before c, yet the manager lists c first.
TEST_F(Groups, LookupsFindStreamsInJoiningOrder) {
    engine::AudioClip& tone = Clip("tone");
    engine::AudioClip& chime = Clip("chime");
    engine::AudioClip other("tone", 1, kRate, std::vector<float>(16));  // same name, other clip
    AudioGroup* music = manager.MusicGroup();
    AudioGroup* effects = manager.DefaultGroup();
    AudioStream& a = StreamIn(effects, "a", &tone);
    AudioStream& b = StreamIn(effects, "b", &other);
    AudioStream& c = StreamIn(music, "a", &chime);
    AudioStream& silent = StreamIn(effects, "s", nullptr);
    using List = IAudioGroup::StreamList;

    EXPECT_EQ(effects->GetStream("a"), &a);
    EXPECT_EQ(effects->GetStream("A"), nullptr);  // exact match
    EXPECT_EQ(effects->GetStreamByClip(&other), &b);
    EXPECT_EQ(effects->GetStreamByClip("tone"), &a);
    EXPECT_EQ(effects->GetStreamsByClip("tone"), List({&a, &b}));
    // An id without a match gives an empty list, which a group keeps distinct from the nullopt it
    // returns for a missing argument.
    EXPECT_EQ(effects->GetStreams("zzz"), List{});
    EXPECT_EQ(effects->GetStreams("s"), List{&silent});
    // The manager asks Music before Default.
    EXPECT_EQ(manager.GetStream("a"), &c);
    EXPECT_EQ(manager.GetStreams("a"), List({&c, &a}));
    EXPECT_EQ(manager.GetStreamsByClip(&chime), List{&c});

    // Missing arguments: nothing, but the manager's lists are empty rather than missing.
    EXPECT_EQ(effects->GetStream(""), nullptr);
    EXPECT_EQ(effects->GetStreamByClip(static_cast<engine::AudioClip*>(nullptr)), nullptr);
    EXPECT_EQ(effects->GetStreams(""), std::nullopt);
    EXPECT_EQ(effects->GetStreamsByClip(static_cast<engine::AudioClip*>(nullptr)), std::nullopt);
    EXPECT_EQ(effects->GetStreamsByClip(""), std::nullopt);
    EXPECT_EQ(manager.GetStreams(""), List{});
    EXPECT_EQ(manager.GetStreamsByClip(""), List{});
    EXPECT_EQ(manager.GetStream(""), nullptr);
}

// A group is a list and not a set: two adds of one stream make two entries, and one Remove takes
// one entry away. The third Remove finds none left and returns false.
TEST_F(Groups, AddKeepsDuplicatesAndRemoveTakesTheFirst) {
    AudioGroup group("g");
    AudioStream& s = StreamIn(nullptr, "s", nullptr);
    group.Add(&s);
    group.Add(&s);
    EXPECT_EQ(group.Streams().size(), 2u);
    EXPECT_TRUE(group.Remove(&s));
    EXPECT_EQ(group.Streams().size(), 1u);
    EXPECT_TRUE(group.Remove(&s));
    EXPECT_FALSE(group.Remove(&s));
}

// A rename changes the id in place and returns the group for chaining. MusicGroup still gives the
// same object, so it does not depend on the id, whereas GetGroup goes by the current id and no
// longer finds Music.
TEST_F(Groups, SetIdRenamesAndChainsAndReportsAMissingGroup) {
    AudioGroup* music = manager.MusicGroup();
    EXPECT_EQ(AudioGroupExtensions::SetID(music, "Tunes"), music);
    EXPECT_EQ(music->ID(), "Tunes");
    EXPECT_EQ(manager.MusicGroup(), music);
    // The old name now makes a new, separate group.
    AudioGroup* fresh = manager.GetGroup("Music");
    EXPECT_NE(fresh, music);
    EXPECT_EQ(manager.GroupCount(), 3u);

    EXPECT_EQ(AudioGroupExtensions::SetID(nullptr, "x"), nullptr);
    EXPECT_TRUE(Logged("Group not found."));
}

// A second manager deactivates its object inside AddComponent and is gone after the next frame.
// The 0.3 volume and the third group are marks put on the first services: had either service been
// replaced or set up anew, its mark would be lost.
TEST_F(Groups, ASecondServiceRemovesItselfAndLeavesTheFirstAlone) {
    AudioVolumeManager& master = Make("AudioVolumeManager").AddComponent<AudioVolumeManager>();
    master.Settings().SetVolume(0.3f);
    manager.GetGroup("Effects");

    engine::SceneObject& second = Make("AudioGroupManager");
    second.AddComponent<AudioGroupManager>();
    engine::Ref<engine::SceneObject> secondRef(&second);
    EXPECT_FALSE(second.ActiveSelf());
    engine::Ref<engine::SceneObject> thirdRef(&Make("AudioVolumeManager"));
    thirdRef->AddComponent<AudioVolumeManager>();
    Frames(1);

    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(thirdRef);
    EXPECT_EQ(AudioGroupManager::Instance(), &manager);
    EXPECT_EQ(AudioVolumeManager::Instance(), &master);
    EXPECT_EQ(manager.GroupCount(), 3u);
    EXPECT_FLOAT_EQ(master.Settings().Volume(), 0.3f);
}

TEST_F(Groups, ServicesSurviveSceneLoadsAndLeaveNoInstanceBehind) {
    EXPECT_EQ(&manager.Owner().GetScene(), &world.KeptScene());
    engine::Ref<engine::SceneObject> object(&manager.Owner());
    world.DestroyImmediate(object.Get());
    EXPECT_EQ(AudioGroupManager::Instance(), nullptr);
}

// The stream sits on its own source, so it outlives the manager and its groups. Its group must
// read as null from then on, and leaving or resetting must not reach for the dead group.
TEST_F(Groups, AStreamOfAGroupThatWentAwayHasNoGroup) {
    AudioStream& s = StreamIn(manager.GetGroup("Effects"), "s", nullptr);
    world.DestroyImmediate(&manager.Owner());
    EXPECT_EQ(s.Group(), nullptr);
    s.SetGroup(nullptr);  // nothing left to leave
    s.Reset();
    EXPECT_EQ(s.Group(), nullptr);
    // It joins a group of a later manager like any fresh stream, and hears that group.
    auto& next = Make("NextAudioGroupManager").AddComponent<AudioGroupManager>();
    AudioGroup* effects = next.GetGroup("Effects");
    s.SetGroup(effects);
    EXPECT_EQ(s.Group(), effects);
    EXPECT_EQ(effects->Streams().size(), 1u);
    EXPECT_FALSE(s.EffectiveMute());
    // No frame runs between this write and the checks, so joining must already have connected the
    // stream to the group's settings.
    effects->Settings().SetMute(true);
    EXPECT_TRUE(s.EffectiveMute());
    EXPECT_TRUE(s.Source()->Mute());
}

}  // namespace
