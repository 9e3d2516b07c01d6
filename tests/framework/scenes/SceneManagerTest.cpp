/*
 * Checks the order, frames and results of the events a scene manager sends for background,
 * immediate, interrupted and failed scene changes. A test makes the manager on the fixture's
 * world, attaches the recorder, calls ChangeScene and compares the recorded strings as exact
 * lists. The world's scene activations go into the same list, so one comparison covers both what
 * the manager reports and when the scene is really replaced. Events found before the first frame
 * is stepped came from inside the call itself.
 */
#include <gtest/gtest.h>

#include "SceneTestFixture.h"

using namespace dravent;
using namespace dravent::test;
using game::SceneName;

namespace {

class SceneManagerTest : public SceneTestFixture {
protected:
    // Twelve objects at three per frame need four frames of building, so a test can step one frame
    // and still find the Game load running.
    SceneManagerTest() {
        WriteScene("InitScene", 1);
        WriteScene("Game", 12);
        assets.SetObjectsPerFrame(3);  // a load over several frames
    }
};

TEST_F(SceneManagerTest, BackgroundChangeReportsStartedProgressEveryFrameThenEnded) {
    SceneManager& scenes = MakeSceneManager();
    Listen(scenes);
    scenes.ChangeScene(SceneName::Game, true);
    EXPECT_EQ(events, (std::vector<std::string>{"started Game", "percent"}));
    EXPECT_TRUE(scenes.IsLoading());

    const uint64_t startFrame = world.GetTime().FrameCount();
    // The number of frames is measured, not fixed, because parsing time varies. With 6 frames, the
    // call gives one report and the first five frames one each: six in all.
    const int frames = FramesUntilIdle(scenes);
    ASSERT_FALSE(scenes.IsLoading());
    // One report in the call, then one per frame until the frame that finds the load done.
    EXPECT_EQ(percents.size(), static_cast<size_t>(frames));
    // No frame ran between the call and the reading of startFrame, so report 0 belongs to that
    // frame and report i to the one i frames later. The loop begins at 1 to have a previous report
    // to compare with.
    for (size_t i = 1; i < percentFrames.size(); ++i) {
        EXPECT_EQ(percentFrames[i], startFrame + i);
        EXPECT_GE(percents[i], percents[i - 1]);
        EXPECT_LT(percents[i], 1.0f);
    }
    // The scene is activated at the end of the frame its build completes; the end is told in
    // the next frame.
    EXPECT_EQ(Milestones(),
              (std::vector<std::string>{"started Game", "activated Game", "ended Success Game"}));
    EXPECT_EQ(scenes.CurrentScene(), SceneName::Game);
}

TEST_F(SceneManagerTest, ImmediateChangeEndsInsideTheCallBeforeTheSceneIsReplaced) {
    SceneManager& scenes = MakeSceneManager();
    Listen(scenes);
    std::string activeAtEnd;
    scenes.OnSceneLoadEndedEvent().Add(
        [&](LoadSceneResult, SceneName) { activeAtEnd = world.ActiveScene().Name(); });
    const std::string before = world.ActiveScene().Name();
    scenes.ChangeScene(SceneName::Game, false);
    // The full list is compared, so it also shows that an immediate load sends no progress and
    // that nothing is activated until the frame stepped below.
    EXPECT_EQ(events, (std::vector<std::string>{"started Game", "ended Success Game"}));
    EXPECT_EQ(activeAtEnd, before);
    EXPECT_FALSE(scenes.IsLoading());
    Frames(1);
    EXPECT_EQ(scenes.CurrentScene(), SceneName::Game);
}

TEST_F(SceneManagerTest, ANewChangeInterruptsABackgroundLoadWithTheNewName) {
    SceneManager& scenes = MakeSceneManager();
    Listen(scenes);
    scenes.ChangeScene(SceneName::Game, true);
    Frames(1);
    // Drops what the Game load has reported so far, so the lists below open with its interruption.
    // That end event carries the name of the scene asked for next, not of the one abandoned.
    events.clear();
    scenes.ChangeScene(SceneName::InitScene, true);
    EXPECT_EQ(Milestones(),
              (std::vector<std::string>{"ended Interrupted InitScene", "started InitScene"}));
    FramesUntilIdle(scenes);
    // Two more frames give any leftover of the Game load time to appear; the exact list below has
    // no place for its activation or end.
    Frames(2);
    EXPECT_EQ(Milestones(),
              (std::vector<std::string>{"ended Interrupted InitScene", "started InitScene",
                                        "activated InitScene", "ended Success InitScene"}));
    EXPECT_EQ(scenes.CurrentScene(), SceneName::InitScene);
}

TEST_F(SceneManagerTest, AChangeAfterAFinishedLoadIsNotAnInterruption) {
    SceneManager& scenes = MakeSceneManager();
    scenes.ChangeScene(SceneName::Game, true);
    FramesUntilIdle(scenes);
    // The fixture records activations from its construction on, so the finished load has left an
    // entry here although Listen was not yet called.
    events.clear();
    Listen(scenes);
    scenes.ChangeScene(SceneName::InitScene, false);
    EXPECT_EQ(events, (std::vector<std::string>{"started InitScene", "ended Success InitScene"}));
}

struct FailureCase {
    const char* name;
    bool async;
    const char* file;  // what the Game scene's file holds; null: no file
};

class SceneFailure : public SceneManagerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SceneFailure, IsReportedAsFailedAndTheCurrentSceneStays) {
    // The base constructor wrote a valid Game file, which has to go before the case's own content,
    // if it has some, is put in its place.
    std::filesystem::remove(root / "scenes/Game.json");
    if (GetParam().file) Write("scenes/Game.json", GetParam().file);
    SceneManager& scenes = MakeSceneManager();
    Listen(scenes);
    const std::string before = world.ActiveScene().Name();
    scenes.ChangeScene(SceneName::Game, GetParam().async);
    FramesUntilIdle(scenes);
    // An immediate change has stepped no frame so far, since the wait above returns at once. This
    // is the frame in which a scene would be activated, and the list below must not contain that.
    Frames(1);
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"started Game", "ended Failed Game"}));
    EXPECT_EQ(world.ActiveScene().Name(), before);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Scene 'Game' could not be loaded"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Game.json"), std::string::npos) << errors[0];
}

// The broken file is well-formed JSON with a misspelled key, so that case fails on the content and
// not on the syntax. The case names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneFailure,
                         ::testing::Values(FailureCase{"MissingAtOnce", false, nullptr},
                                           FailureCase{"MissingInTheBackground", true, nullptr},
                                           FailureCase{"BrokenInTheBackground", true,
                                                       "{\"roots\": [{\"nmae\": 1}]}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneManagerTest, ASecondManagerRemovesItselfAndTheFirstSurvivesLoads) {
    SceneManager& first = MakeSceneManager("First");
    SceneManager& second = MakeSceneManager("Second");
    // The plain reference must not be used once the object is gone; the Ref can still be asked
    // afterwards and then tests false.
    engine::Ref<engine::SceneObject> secondObject(&second.Owner());
    EXPECT_EQ(SceneManager::Instance(), &first);
    Frames(1);
    EXPECT_FALSE(secondObject);
    first.ChangeScene(SceneName::Game, false);
    Frames(1);
    EXPECT_EQ(SceneManager::Instance(), &first);
    EXPECT_EQ(first.CurrentScene(), SceneName::Game);
}

TEST_F(SceneManagerTest, CurrentSceneIsAbsentForASceneOfAnotherName) {
    SceneManager& scenes = MakeSceneManager();
    // Goes straight to the world, past the manager, so the answer must follow the active scene and
    // not the last change the manager was asked for.
    world.LoadScene(std::make_unique<engine::Scene>("Elsewhere"));
    Frames(1);
    EXPECT_FALSE(scenes.CurrentScene().has_value());
}

}  // namespace
