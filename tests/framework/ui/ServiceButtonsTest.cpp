/*
 * Clicks engine buttons and checks that the action component on the same object reaches its
 * service, be it the pause or an audio stream. The services are made first in both tests, then
 * MakeButton puts a button and its action together.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "framework/audio/AudioClipButton.h"
#include "framework/audio/AudioFixture.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/audio/AudioVolumeManager.h"
#include "framework/time/TimeManager.h"
#include "framework/ui/PauseButton.h"

using namespace dravent;

namespace {

class ServiceButtons : public audiotest::AudioFixture {
protected:
    // The world's object owns both components; the caller gets plain pointers, the button to click
    // and the action to configure.
    template <class Action>
    std::pair<engine::Button*, Action*> MakeButton(const char* name) {
        engine::SceneObject& object = Make(name);
        auto& button = object.AddComponent<engine::Button>();
        return {&button, &object.AddComponent<Action>()};
    }
};

TEST_F(ServiceButtons, PauseButtonsSetThePauseTheyStandFor) {
    Make("TimeManager").AddComponent<TimeManager>();
    auto [pause, pauseAction] = MakeButton<PauseButton>("Pause");
    auto [resume, resumeAction] = MakeButton<PauseButton>("Resume");
    pauseAction->SetIsPaused(true);
    resumeAction->SetIsPaused(false);

    pause->OnPointerClick({});
    // The second click must leave the pause on: the button writes a fixed value and does not
    // toggle.
    pause->OnPointerClick({});
    EXPECT_TRUE(TimeManager::Instance()->IsPaused());
    EXPECT_EQ(world.GetTime().TimeScale(), 0);
    resume->OnPointerClick({});
    EXPECT_FALSE(TimeManager::Instance()->IsPaused());
    EXPECT_EQ(world.GetTime().TimeScale(), 1);
}

TEST_F(ServiceButtons, AudioClipButtonRestartsItsClipOnOneStream) {
    auto& groups = Make("AudioGroupManager").AddComponent<AudioGroupManager>();
    Make("AudioVolumeManager").AddComponent<AudioVolumeManager>();
    auto& player = Make("AudioPlayer").AddComponent<AudioStreamManager>();
    engine::AudioClip& click = Clip("click", 1);
    auto [button, action] = MakeButton<AudioClipButton>("Click");
    action->SetAudioClip(&click);

    button->OnPointerClick({});
    MixLevel();
    IAudioStream* first = groups.GetStreamByClip(&click);
    ASSERT_NE(first, nullptr);
    button->OnPointerClick({});
    const IAudioGroup::StreamList playing = groups.GetStreamsByClip(&click);
    // One stream for the clip and one active in the pool: the second click neither layered another
    // stream over the first nor left an old one running.
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(player.StreamPool()->ActiveCount(), 1u);
    EXPECT_NEAR(MixLevel(), kTone, 1e-4f);  // started over, not stopped
}

}  // namespace
