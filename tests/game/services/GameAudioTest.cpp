// The landing sounds' choice of clip: the rating's, and for a run of PERFECTs a step higher each
// time up to the last step, started again by a GOOD or a BAD and by a new level.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "framework/audio/AudioGroup.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/audio/AudioVolumeManager.h"
#include "game/services/GameAudio.h"

namespace {

using game::BuildRate;

// Each test gets a fresh world whose audio needs no sound device. A test plays a landing and then
// reads the clip's name back from the effects group.
class Landings : public ::testing::Test {
protected:
    Landings() {
        world.Log().SetStderrLevel(engine::LogType::Error);
        world.AddModule<engine::Audio>(engine::Audio::Output::Deviceless);
        world.CreateObject("AudioGroupManager").AddComponent<dravent::AudioGroupManager>();
        world.CreateObject("AudioVolumeManager").AddComponent<dravent::AudioVolumeManager>();
        world.CreateObject("AudioPlayer").AddComponent<dravent::AudioStreamManager>();
        std::vector<engine::Ref<engine::AudioClip>> perfect;
        for (const char* name : {"perfect_1", "perfect_2", "perfect_3"})
            perfect.emplace_back(Clip(name));
        audio = &world.CreateObject("GameAudio").AddComponent<game::GameAudio>();
        audio->SetLandingClips(Clip("bad"), Clip("good"), std::move(perfect));
    }
    engine::AudioClip* Clip(const std::string& name) {
        // Each clip is held through its own pointer, so the addresses handed out stay valid when
        // the vector grows and moves its elements.
        clips.push_back(std::make_unique<engine::AudioClip>(
            name, 1, engine::AudioMixer::kDefaultSampleRate, std::vector<float>(48000, 0.1f)));
        return clips.back().get();
    }
    // The clip of the stream that joined the effects group last.
    std::string Played() const {
        // With no stream, or a stream without a clip, the result is an empty string, so a silent
        // landing fails the comparison instead of reading through null.
        const auto streams = audio->EffectsGroup()->Streams();
        return streams.empty() || !streams.back()->Clip() ? "" : streams.back()->Clip()->Name();
    }

    engine::World world;
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    game::GameAudio* audio = nullptr;
};

TEST_F(Landings, EachRatingHasItsClipAndARunOfPerfectsClimbsToTheLastStep) {
    struct Step {
        std::optional<BuildRate> rate;
        const char* clip;
        int runAfter;
    };
    // The steps share one GameAudio, so their order matters. There are three PERFECT clips: the
    // fourth in a row counts 4 but stays on perfect_3. An unrated landing plays the GOOD clip yet
    // keeps the run at 1, so the next PERFECT gives perfect_2, where a real GOOD would have led
    // back to perfect_1.
    const Step steps[] = {
        {BuildRate::PERFECT, "perfect_1", 1}, {BuildRate::PERFECT, "perfect_2", 2},
        {BuildRate::GOOD, "good", 0},         {BuildRate::PERFECT, "perfect_1", 1},
        {BuildRate::PERFECT, "perfect_2", 2}, {BuildRate::PERFECT, "perfect_3", 3},
        {BuildRate::PERFECT, "perfect_3", 4}, {BuildRate::BAD, "bad", 0},
        {BuildRate::PERFECT, "perfect_1", 1}, {std::nullopt, "good", 1},  // unrated: no change
        {BuildRate::PERFECT, "perfect_2", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clip);
        audio->PlayLanding(step.rate);
        EXPECT_EQ(Played(), step.clip);
        EXPECT_EQ(audio->PerfectRun(), step.runAfter);
    }
    // The run stands at 2 here, so without the reset the next PERFECT would play perfect_3.
    audio->OnLevelStarted();
    audio->PlayLanding(BuildRate::PERFECT);
    EXPECT_EQ(Played(), "perfect_1");
}

}  // namespace
