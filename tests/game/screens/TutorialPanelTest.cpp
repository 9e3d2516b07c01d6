// The one-time tutorial: grows in on a fresh install, closes once, stays closed in later runs.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/screens/TutorialPanel.h"
#include "game/services/GameRun.h"

namespace {

using gametest::DataFolder;
using gametest::GameRun;

// A run of the game's first screen with the tutorial panel over it.
class TutorialScene {
public:
    // Every scene built on the same folder reads and writes the same saved data, which is how a
    // test plays a later run of one installation.
    explicit TutorialScene(const DataFolder& folder) : run(folder) {
        engine::SceneObject& object = run.world.CreateObject("Tutorial");
        panel = &object.AddComponent<game::TutorialPanel>();
        close = &object.AddComponent<engine::Button>();
        panel->ShowPanel();  // what the page switcher's set-up does
    }

    bool Shown() const { return panel->Owner().ActiveSelf(); }
    float Scale() const { return panel->GetTransform().LocalScale().x; }
    // The default of 0 makes a panel that was never closed read the same as a fresh install;
    // closing stores 1.
    int Stored() { return run.world.Module<engine::Prefs>().Store().GetInt("Tutorial", 0); }
    void Tap() { close->OnClick().Raise(); }

    GameRun run;
    game::TutorialPanel* panel = nullptr;
    engine::Button* close = nullptr;
};

TEST(Tutorial, GrowsInOnAFreshInstallAndAfterOneCloseNeverShowsAgain) {
    DataFolder folder;
    {
        TutorialScene first(folder);
        ASSERT_TRUE(first.Shown());
        EXPECT_EQ(first.Scale(), 0.0f);
        // At 0.15 s the growth must be part way, and by 0.35 s in all it must have ended at
        // exactly full size.
        first.run.Seconds(0.15f);
        EXPECT_GT(first.Scale(), 0.0f);
        EXPECT_LT(first.Scale(), 1.0f);
        first.run.Seconds(0.2f);
        EXPECT_EQ(first.Scale(), 1.0f);
        // Growing in stores nothing, so a run that ends before the close shows the tutorial again.
        EXPECT_EQ(first.Stored(), 0);

        first.Tap();
        EXPECT_EQ(first.Stored(), 1);
        first.run.Seconds(0.35f);
        EXPECT_FALSE(first.Shown());

        first.panel->ShowPanel();  // the game scene started again in the same run
        first.run.Frames(2);
        EXPECT_FALSE(first.Shown());
    }
    for (int later = 0; later < 2; ++later) {
        // The first scene has left its block by now, so this one can know of the close only
        // through the folder.
        TutorialScene run(folder);
        run.run.Frames(2);
        EXPECT_FALSE(run.Shown()) << "later run " << later + 1;
    }
}

TEST(Tutorial, SecondCloseWhileShrinkingChangesNothing) {
    DataFolder folder;
    TutorialScene scene(folder);
    scene.run.Seconds(0.4f);
    scene.Tap();
    scene.run.Seconds(0.15f);
    const float halfway = scene.Scale();
    scene.Tap();
    scene.run.Frames(1);
    // A shrink begun afresh by the second tap would be back near full size here, above the value
    // noted just before it.
    EXPECT_LE(scene.Scale(), halfway) << "the shrink goes on, not again from the start";
    // Together with the 0.15 s before the second tap this makes just over 0.35 s, enough for one
    // shrink; one restarted by that tap would have had only 0.2 s.
    scene.run.Seconds(0.2f);
    EXPECT_FALSE(scene.Shown());
}

TEST(Tutorial, OpensAndClosesWhileTheGameIsFrozen) {
    DataFolder folder;
    TutorialScene scene(folder);
    // No frame has run yet, so the whole growth has to come from real time, as does the shrink
    // below.
    scene.run.world.GetTime().SetTimeScale(0);
    scene.run.Seconds(0.35f);
    EXPECT_EQ(scene.Scale(), 1.0f);
    scene.Tap();
    scene.run.Seconds(0.35f);
    EXPECT_FALSE(scene.Shown());
}

}  // namespace
