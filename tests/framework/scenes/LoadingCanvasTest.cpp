#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "SceneTestFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "framework/scenes/DefaultLoadingCanvas.h"
#include "framework/scenes/SceneButton.h"

using namespace dravent;
using namespace dravent::test;
using game::SceneName;

namespace {

class LoadingCanvasTest : public SceneTestFixture {
protected:
    LoadingCanvasTest() : scenes(MakeSceneManager()) {
        WriteScene("InitScene", 1);
        WriteScene("Game", 12);
        assets.SetObjectsPerFrame(3);
        // The file's parse is awaited: how long a load lasts, in frames, does not depend on how
        // busy the machine is.
        assets.SetRepeatable(true);
    }
    DefaultLoadingCanvas& MakeCanvas(const char* name = "LoadingCanvas") {
        engine::SceneObject& object = Make(name);
        auto& canvas = object.AddComponent<DefaultLoadingCanvas>();
        auto& bar = Make("Bar", &object.GetTransform()).AddComponent<engine::UiImage>();
        canvas.SetLoadingBar(&bar);
        return canvas;
    }
    // Records the canvas's visibility and bar at every scene manager event, after the canvas
    // has handled it (its listeners were added first).
    void Watch(DefaultLoadingCanvas& canvas) {
        auto note = [this, &canvas](const char* what) {
            watched.push_back(std::string(what) +
                              (canvas.Owner().ActiveSelf() ? " shown" : " hidden"));
            fills.push_back(canvas.LoadingBar()->FillAmount());
        };
        scenes.OnSceneLoadStartedEvent().Add([note](SceneName) { note("started"); });
        scenes.OnSceneLoadEndedEvent().Add([note](LoadSceneResult, SceneName) { note("ended"); });
        scenes.OnSceneLoadPercentChangedEvent().Add(
            [this](float percent) { progress.push_back(percent); });
    }

    // Frames of `step` until `done` holds after one (true), or `limit` frames have run (false).
    template <class Done>
    bool RunUntil(Done done, int limit, float step) {
        for (int i = 0; i < limit; ++i) {
            Frames(1, step);
            if (done()) return true;
        }
        return false;
    }

    SceneManager& scenes;
    std::vector<std::string> watched;
    std::vector<float> fills;
    std::vector<float> progress;
};

TEST_F(LoadingCanvasTest, StartsHiddenAndAQuickLoadNeverShowsItButFillsItsBar) {
    DefaultLoadingCanvas& canvas = MakeCanvas();
    EXPECT_FALSE(canvas.Owner().ActiveSelf());
    EXPECT_EQ(LoadingCanvas::Instance(), &canvas);
    Watch(canvas);
    std::vector<float> barDuringLoad;
    scenes.OnSceneLoadPercentChangedEvent().Add(
        [&](float) { barDuringLoad.push_back(canvas.LoadingBar()->FillAmount()); });

    scenes.ChangeScene(SceneName::Game, true);  // a few frames: well under the delay
    FramesUntilIdle(scenes);
    Frames(60);
    EXPECT_EQ(watched, (std::vector<std::string>{"started hidden", "ended hidden"}));
    EXPECT_EQ(fills, (std::vector<float>{0, 1}));
    EXPECT_EQ(barDuringLoad, progress);
    EXPECT_GT(progress.size(), 1u);
    // Kept across the load, and still listening.
    EXPECT_EQ(LoadingCanvas::Instance(), &canvas);
    scenes.ChangeScene(SceneName::InitScene, false);
    EXPECT_EQ(watched.back(), "ended hidden");
    EXPECT_EQ(watched.size(), 4u);
}

// A load longer than the delay shows the canvas from the delay on, and it stays until the load
// has ended and it has been up for the shortest readable while, whichever is later.
TEST_F(LoadingCanvasTest, ASlowLoadShowsItLongEnoughToBeRead) {
    struct Case {
        int objects;  // one built per frame of 0.05 s
        bool endsBeforeReadable;
    };
    for (const Case c : {Case{8, true}, Case{40, false}}) {
        SCOPED_TRACE(c.objects);
        DefaultLoadingCanvas& canvas = MakeCanvas();
        WriteScene("Game", c.objects);
        assets.SetObjectsPerFrame(1);
        constexpr float kStep = 0.05f;
        const double start = world.GetTime().UnscaledNow();
        scenes.ChangeScene(SceneName::Game, true);
        double shownAt = -1, hiddenAt = -1, endedAt = -1;
        for (int i = 0; i < 200 && hiddenAt < 0; ++i) {
            Frames(1, kStep);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            const double now = world.GetTime().UnscaledNow();
            if (endedAt < 0 && !scenes.IsLoading()) endedAt = now;
            if (shownAt < 0 && canvas.Shown()) shownAt = now;
            if (shownAt >= 0 && hiddenAt < 0 && !canvas.Shown()) hiddenAt = now;
        }
        ASSERT_GE(shownAt, 0) << "never shown";
        ASSERT_GE(hiddenAt, 0) << "never hidden";
        EXPECT_GE(shownAt - start, LoadingCanvas::kShowAfter - 1e-6);
        EXPECT_LT(shownAt - start, LoadingCanvas::kShowAfter + 2 * kStep);
        constexpr double kRounding = 1e-6;  // times are sums of frame steps
        EXPECT_GE(hiddenAt - shownAt, LoadingCanvas::kShortestShow - kRounding);
        EXPECT_GE(hiddenAt, endedAt);
        EXPECT_EQ(endedAt - shownAt < LoadingCanvas::kShortestShow - kStep, c.endsBeforeReadable);
        // Hidden as soon as both hold: not a frame later than needed.
        EXPECT_LE(hiddenAt,
                  std::max(endedAt, shownAt + LoadingCanvas::kShortestShow) + kStep + kRounding);
        world.DestroyImmediate(&canvas.Owner());
    }
}

// A press on the canvas is the player asking to go on: after the load it goes at once; during
// the load it goes the moment the load ends, not the shortest readable while after.
TEST_F(LoadingCanvasTest, APressTakesTheCanvasAwayAsSoonAsTheLoadHasEnded) {
    struct Case {
        const char* name;
        int objects;  // one built per frame of 0.05 s
        bool pressWhileLoading;
    };
    for (const Case c : {Case{"pressed while it lingers", 8, false},
                         Case{"pressed while loading", 40, true}}) {
        SCOPED_TRACE(c.name);
        DefaultLoadingCanvas& canvas = MakeCanvas();
        WriteScene("Game", c.objects);
        assets.SetObjectsPerFrame(1);
        scenes.ChangeScene(SceneName::Game, true);
        ASSERT_TRUE(RunUntil([&] { return canvas.Shown(); }, 20, 0.05f));
        if (!c.pressWhileLoading) {
            ASSERT_TRUE(RunUntil([&] { return !scenes.IsLoading(); }, 20, 0.05f));
            ASSERT_TRUE(canvas.Shown()) << "no linger to cut short";
        }
        canvas.OnPointerDown({});
        EXPECT_EQ(canvas.Shown(), scenes.IsLoading()) << "shown while nothing loads";
        ASSERT_TRUE(RunUntil([&] { return !scenes.IsLoading(); }, 100, 0.05f));
        EXPECT_FALSE(canvas.Shown()) << "still up in the frame the load ended";
        world.DestroyImmediate(&canvas.Owner());
    }
}

// A change asked for while the canvas is up keeps it up: no hide and show again.
TEST_F(LoadingCanvasTest, AnInterruptionKeepsTheCanvasUp) {
    DefaultLoadingCanvas& canvas = MakeCanvas();
    WriteScene("Game", 40);
    assets.SetObjectsPerFrame(1);
    std::vector<bool> shows;
    canvas.OnShowEvent().Add([&shows](bool show) { shows.push_back(show); });
    scenes.ChangeScene(SceneName::Game, true);
    Frames(10, 0.05f);
    ASSERT_TRUE(canvas.Shown());
    scenes.ChangeScene(SceneName::InitScene, true);
    EXPECT_EQ(shows, (std::vector<bool>{true}));
    EXPECT_TRUE(canvas.Shown());
    FramesUntilIdle(scenes);
    Frames(20, 0.05f);
    EXPECT_EQ(shows, (std::vector<bool>{true, false}));
}

TEST_F(LoadingCanvasTest, ASecondCanvasRemovesItselfAndDoesNotListen) {
    DefaultLoadingCanvas& first = MakeCanvas("First");
    DefaultLoadingCanvas& second = MakeCanvas("Second");
    engine::Ref<engine::SceneObject> secondObject(&second.Owner());
    // Still there until the end of the frame, but deaf: a load neither shows it nor fills it.
    second.LoadingBar()->SetFillAmount(0.5f);
    std::vector<bool> secondShows;
    second.OnShowEvent().Add([&secondShows](bool show) { secondShows.push_back(show); });
    scenes.ChangeScene(SceneName::Game, false);
    EXPECT_TRUE(secondShows.empty());
    EXPECT_EQ(second.LoadingBar()->FillAmount(), 0.5f);
    Frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(LoadingCanvas::Instance(), &first);
    scenes.ChangeScene(SceneName::Game, false);
    EXPECT_EQ(first.LoadingBar()->FillAmount(), 1);
}

TEST_F(LoadingCanvasTest, AFailedLoadLeavesTheCanvasHiddenAndFillsItsBar) {
    DefaultLoadingCanvas& canvas = MakeCanvas();
    Watch(canvas);
    std::filesystem::remove(root / "scenes/Game.json");
    scenes.ChangeScene(SceneName::Game, true);
    FramesUntilIdle(scenes);
    EXPECT_EQ(watched, (std::vector<std::string>{"started hidden", "ended hidden"}));
    EXPECT_EQ(fills, (std::vector<float>{0, 1}));
    EXPECT_FALSE(canvas.Shown());
}

TEST_F(LoadingCanvasTest, ADestroyedCanvasStopsListening) {
    DefaultLoadingCanvas& canvas = MakeCanvas();
    world.DestroyImmediate(&canvas.Owner());
    EXPECT_EQ(LoadingCanvas::Instance(), nullptr);
    EXPECT_TRUE(scenes.OnSceneLoadStartedEvent().Empty());
    EXPECT_TRUE(scenes.OnSceneLoadPercentChangedEvent().Empty());
    EXPECT_TRUE(scenes.OnSceneLoadEndedEvent().Empty());
}

TEST_F(LoadingCanvasTest, SceneButtonChangesSceneInTheBackground) {
    engine::SceneObject& object = Make("Play");
    auto& button = object.AddComponent<engine::Button>();
    object.AddComponent<SceneButton>().SetSceneName(SceneName::Game);
    Listen(scenes);
    button.OnPointerClick({});
    EXPECT_TRUE(scenes.IsLoading());
    FramesUntilIdle(scenes);
    EXPECT_EQ(scenes.CurrentScene(), SceneName::Game);
}

// The start-up makes the scene manager first; a canvas made without one says so and never shows.
TEST_F(SceneTestFixture, ACanvasMadeBeforeTheSceneManagerReportsItAndNeverShows) {
    WriteScene("Game", 2);
    engine::SceneObject& object = Make("LoadingCanvas");
    auto& canvas = object.AddComponent<DefaultLoadingCanvas>();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no SceneManager"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'LoadingCanvas'"), std::string::npos) << errors[0];
    EXPECT_EQ(LoadingCanvas::Instance(), &canvas);
    SceneManager& scenes = MakeSceneManager();
    scenes.ChangeScene(SceneName::Game, true);
    EXPECT_FALSE(canvas.Shown());
    FramesUntilIdle(scenes);
    EXPECT_FALSE(canvas.Shown());
}

}  // namespace
