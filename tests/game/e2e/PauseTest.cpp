// Putting the game down: the system's lifecycle events, fed through SDL's queue as a phone or a
// desktop would send them, into a headless run of the shipped game.
#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "engine/app/AppLifecycle.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioGroup.h"
#include "framework/audio/IAudioController.h"
#include "framework/data/DataManager.h"
#include "framework/time/TimeManager.h"
#include "game/contracts/DataContainer.h"
#include "game/core/BuildBlock.h"
#include "game/core/GameplayController.h"
#include "game/core/Level.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/PausePanel.h"
#include "game/screens/TapToStartPage.h"
#include "game/services/GameAudio.h"
#include "game/services/GamePause.h"

// The music's channel is the older controller's.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include "framework/audio/AudioController.h"

namespace e2e {
namespace {

using engine::AppLifecycleEvent;

// Checks pausing from several sides at once: the pause service, the world's time scale, the sound
// and the traced events. A test brings the game to the wanted state, sends a system event or
// raises a button's click, and can read the service and the time scale straight away, since both
// change inside that call. Traced events reach the run's list when a frame reads the trace file,
// so checks on them come after a frame. The ad test adds a second holder of the time scale and
// releases the two in either order.
void Send(AppLifecycleEvent event) {
    ASSERT_TRUE(engine::AppLifecycle::SendAsTheSystem(event)) << engine::EnumToString(event);
}

class Pause : public ProgramFixture {
protected:
    static game::GamePause& Service() {
        game::GamePause* pause = game::GamePause::Instance();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // compile only in functions returning void. FallingBlock() is bound by the same rule.
        EXPECT_NE(pause, nullptr);
        return *pause;
    }
    static dravent::AudioController& Music() {
        return *dynamic_cast<dravent::AudioController*>(dravent::AudioController::Instance());
    }
    float TimeScale() const { return run->world->GetTime().TimeScale(); }
    // Into play, with a block thrown and falling.
    engine::Transform& FallingBlock() {
        ReachTapToStart();
        EXPECT_TRUE(RunUntil("block_thrown", "block", "Slab", 20));
        run->Frame();
        game::Level* level = Game().WorldManager()->CurrentLevel();
        EXPECT_NE(level, nullptr);
        return level->Blocks().back()->GetTransform();
    }
};

TEST_F(Pause, LosingFocusStopsPlayAndTheMusicAndTheReturnShowsThePausePanel) {
    Launch({"--autoplay", "--ads", "off", "--frames", "100000"});
    engine::Transform& block = FallingBlock();
    ASSERT_TRUE(Music().IsMusicPlaying());

    Send(AppLifecycleEvent::FocusLost);
    EXPECT_TRUE(Service().IsPaused());
    EXPECT_TRUE(dravent::TimeManager::Instance()->IsPaused());
    EXPECT_EQ(TimeScale(), 0);
    // Read once the time scale is already 0, so the comparison can be exact: the frames that
    // follow still step the world, but with no game time passing.
    const engine::Vec3 at = block.Position();
    RunSeconds(1);
    EXPECT_EQ(block.Position(), at) << "a block moved in a paused game";
    EXPECT_TRUE(Music().IsMusicPaused());
    EXPECT_FALSE(Music().IsMusicPlaying());
    EXPECT_TRUE(game::GameAudio::Instance()->EffectsGroup()->Settings().Pause());
    ASSERT_EQ(run->Events("paused").size(), 1u);
    EXPECT_EQ(run->Events("paused")[0]["why"], "focus_lost");

    // Regaining focus brings up the panel and leaves the pause in place. The block must still be
    // where it was after this half second.
    Send(AppLifecycleEvent::FocusGained);
    RunSeconds(0.5f);
    game::PausePanel* panel = Service().Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(panel->Owner().ActiveInHierarchy());
    EXPECT_TRUE(Service().IsPaused()) << "the return resumed without the player";
    EXPECT_EQ(block.Position(), at);

    // The panel's Resume, as the player presses it.
    ASSERT_NE(panel->ResumeButton(), nullptr);
    panel->ResumeButton()->OnClick().Raise();
    EXPECT_EQ(TimeScale(), 1);
    // The click has already set the time scale back to 1, but its resumed event is not in the list
    // until a frame has read the trace.
    run->Frame();
    ASSERT_EQ(run->Events("resumed").size(), 1u);
    EXPECT_EQ(run->Events("resumed")[0]["why"], "resume_button");
    RunSeconds(0.3f);
    EXPECT_NE(block.Position(), at);
    EXPECT_TRUE(Music().IsMusicPlaying());
    EXPECT_FALSE(panel->Owner().ActiveInHierarchy());
}

TEST_F(Pause, ThePauseButtonPausesTapsThrowNothingAndRestartBuildsTheLevelAgain) {
    Launch({"--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    // There is no --autoplay in this launch, so the test starts the level itself and the throws
    // counted below come from its own ReleasedAt() calls.
    game::TapToStartPage::TapToStart();
    ASSERT_TRUE(RunUntil("level_generated", "level", 0, 2));
    RunSeconds(2);  // the first block swings
    auto* page = run->world->FindComponent<game::GameplayPage>(true);
    ASSERT_NE(page, nullptr);
    engine::Transform* found = page->GetTransform().Find("Safe/PauseButton");
    ASSERT_NE(found, nullptr);
    engine::SceneObject* pauseButton = &found->Owner();
    ASSERT_TRUE(pauseButton->ActiveInHierarchy());
    pauseButton->GetComponent<engine::Button>()->OnClick().Raise();
    ASSERT_TRUE(Service().IsPaused());
    run->Frame();
    EXPECT_EQ(run->Events("paused").back()["why"], "pause_button");

    game::GameplayController& controller = *Game().GameplayController();
    controller.ReleasedAt(0.4f);
    run->Frame();
    // Events() searches everything traced since the launch, so an empty result also rules out a
    // throw before the pause. It makes the later count of 1 exact: of three releases, the last one
    // alone threw.
    EXPECT_TRUE(run->Events("block_thrown").empty()) << "a tap threw a block in a paused game";
    // The tap that presses Resume throws nothing either; the next one does.
    Service().Panel()->ResumeButton()->OnClick().Raise();
    // No frame runs between the Resume click and this release, so the two count as one tap. The
    // frame after it ends that tap, and the next release is heard as a new one.
    controller.ReleasedAt(0.4f);
    run->Frame();
    EXPECT_TRUE(run->Events("block_thrown").empty());
    controller.ReleasedAt(0.4f);
    run->Frame();
    EXPECT_EQ(run->Events("block_thrown").size(), 1u);

    // Restart level, from the panel: play goes on with the same level built afresh.
    pauseButton->GetComponent<engine::Button>()->OnClick().Raise();
    // Counted before the restart because the level's first building is in the trace as well: with
    // one generation so far, the check below wants two.
    const size_t generated = run->Events("level_generated").size();
    Service().Panel()->RestartButton()->OnClick().Raise();
    run->Frame();
    EXPECT_FALSE(Service().IsPaused());
    EXPECT_EQ(run->Events("resumed").back()["why"], "restart");
    ASSERT_EQ(run->Events("level_generated").size(), generated + 1);
    EXPECT_EQ(run->Events("level_generated").back()["level"], 0);
    EXPECT_EQ(TimeScale(), 1);
}

TEST_F(Pause, MinimisingOrGoingToTheBackgroundPausesPlayToo) {
    for (AppLifecycleEvent away :
         {AppLifecycleEvent::Minimized, AppLifecycleEvent::WillEnterBackground}) {
        SCOPED_TRACE(engine::EnumToString(away));
        // Launched anew for each event, so that each one meets a game in play with a block in the
        // air.
        Launch({"--autoplay", "--ads", "off", "--frames", "100000"});
        FallingBlock();
        Send(away);
        EXPECT_TRUE(Service().IsPaused());
        EXPECT_EQ(TimeScale(), 0);
        Service().Resume("test");
        EXPECT_EQ(TimeScale(), 1);
    }
}

TEST_F(Pause, TheStoreIsWrittenOutAtOnceWhenTheSystemMayEndTheApp) {
    Launch({"--ads", "off", "--frames", "100000"});
    ReachTapToStart();
    engine::PrefsStore& store = run->world->Module<engine::Prefs>().Store();
    game::DataContainer& data = dravent::DataManager::Instance()->DataContainer();
    int level = 3;
    for (AppLifecycleEvent event :
         {AppLifecycleEvent::WillEnterBackground, AppLifecycleEvent::DidEnterBackground,
          AppLifecycleEvent::Terminating, AppLifecycleEvent::LowMemory}) {
        SCOPED_TRACE(engine::EnumToString(event));
        // Saves 4, 5, 6 and 7 in turn, a new value for each event. The assertion that follows
        // proves a change is waiting, without which the check after the event would pass with
        // nothing written.
        data.SetLevel(++level);
        ASSERT_TRUE(store.HasPendingChanges());
        // No frame may run between the event and the check: a write at the frame's end would hide
        // that the event itself wrote nothing.
        Send(event);
        EXPECT_FALSE(store.HasPendingChanges()) << "not written before the frame's end";
    }
    // Outside play nothing is paused; only the sound waits while the app is away.
    EXPECT_FALSE(Service().IsPaused());
    EXPECT_TRUE(Music().IsMusicPaused());
    // One return is enough to bring the music back, though two background events came before it.
    // The trace gets its resumed event even though the pause service was never paused here.
    Send(AppLifecycleEvent::DidEnterForeground);
    EXPECT_FALSE(Music().IsMusicPaused());
    run->Frame();
    EXPECT_EQ(run->Events("resumed").back()["why"], "returned");
}

TEST_F(Pause, AnAdsFreezeAndAPauseNeverUndoEachOther) {
    // The ad closes while the game is paused: the game stays paused.
    Launch({"--autoplay", "--frames", "100000"});
    // Ads stay on in this launch, unlike the others. The time scale is already 0 from the ad when
    // the focus is lost, so the ad and the pause then both hold it.
    ReachTapToStart();
    ASSERT_TRUE(RunUntil("ad_shown", "kind", "interstitial", 120));
    ASSERT_EQ(TimeScale(), 0);
    EXPECT_TRUE(game::GameAudio::Instance()->IsDucked());
    Send(AppLifecycleEvent::FocusLost);
    ASSERT_TRUE(Service().IsPaused());
    // The test only waits for this press, which has to come while the time scale is 0. The short
    // run after it gives the ad time to go.
    ASSERT_TRUE(RunUntil("stand_in_press", "button", "AdClose", 10));
    RunSeconds(0.3f);
    // Sound no longer ducked means the ad has let go, so the time scale of 0 checked next is the
    // pause's doing alone.
    EXPECT_FALSE(game::GameAudio::Instance()->IsDucked()) << "the ad is still up";
    EXPECT_EQ(TimeScale(), 0) << "the ad's close resumed a paused game";
    Service().Resume("test");
    EXPECT_EQ(TimeScale(), 1);

    // The game resumes while the ad is still up: the ad keeps the game still.
    Launch({"--autoplay", "--frames", "100000"});
    ReachTapToStart();
    ASSERT_TRUE(RunUntil("ad_shown", "kind", "interstitial", 120));
    Send(AppLifecycleEvent::FocusLost);
    // The reverse order: the pause is lifted first and the ad's hold must remain, until closing
    // the ad brings the time scale back to 1.
    Service().Resume("test");
    EXPECT_EQ(TimeScale(), 0) << "a resume let the game run under the ad";
    ASSERT_TRUE(RunUntil("stand_in_press", "button", "AdClose", 10));
    RunSeconds(0.3f);
    EXPECT_EQ(TimeScale(), 1);
}

}  // namespace
}  // namespace e2e
