#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "StartupFixture.h"
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/audio/AudioVolumeManager.h"
#include "framework/data/DataManager.h"
#include "framework/input/InputController.h"
#include "framework/log/LogManager.h"
#include "framework/scenes/LoadingCanvas.h"
#include "framework/scenes/SceneManager.h"
#include "framework/startup/CoreServices.h"
#include "framework/startup/DraventSettings.h"
#include "framework/startup/Initializer.h"
#include "framework/time/TimeManager.h"
#include "framework/ui/UiEventSystem.h"

using namespace dravent;
using namespace dravent::test;
using game::SceneName;

namespace {

// What the start-up did, frame by frame.
struct Timeline {
    uint64_t servicesMade = 0;
    uint64_t coreLoaded = 0;  // the first frame after which the core services report loaded
    uint64_t gameRequested = 0;
    uint64_t initializerGone = 0;
    uint64_t gameActive = 0;
};

class Startup : public StartupFixture {
protected:
    // The game scene's parse is awaited, as in the program's fixed-frame runs: the load lasts
    // the same frames however busy the machine is.
    Startup() : StartupFixture(FrameworkStartupAssets()) { assets.SetRepeatable(true); }
    // Runs frames until the game scene is active (at most `limit`), noting when each step
    // happened.
    // The game scene is parsed on a worker thread, so each frame gives it a moment: on a busy
    // machine a bare loop of frames could run out before the file is read.
    const Timeline& Run(int limit = 20000) {
        Timeline& t = timeline;
        engine::Ref<Initializer> initializer;
        while (Frame() < static_cast<uint64_t>(limit) && !t.gameActive) {
            world.Step(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            if (!initializer && !t.initializerGone)
                initializer = world.FindComponent<Initializer>();
            if (!t.servicesMade && SceneManager::Instance()) t.servicesMade = Frame();
            if (initializer && !t.coreLoaded && initializer->LoadableCoreServices()[0]->IsLoaded())
                t.coreLoaded = Frame();
            if (t.servicesMade && !initializer && !t.initializerGone) t.initializerGone = Frame();
            if (world.ActiveScene().Name() == "Game") t.gameActive = Frame();
            if (!listening && SceneManager::Instance()) {
                SceneManager::Instance()->OnSceneLoadStartedEvent().Add([this](SceneName name) {
                    if (name == SceneName::Game && !timeline.gameRequested)
                        timeline.gameRequested = Frame();
                });
                listening = true;
            }
        }
        return t;
    }
    Timeline timeline;
    bool listening = false;
};

TEST_F(Startup, FromInitSceneToTheGameSceneHeadless) {
    assets.SetObjectsPerFrame(1);  // a later scene load builds an object a frame
    ASSERT_TRUE(assets.LoadScene("InitScene"));
    const Timeline t = Run();

    // Frame 1 activates the start-up scene; its initializer starts in frame 2 and makes the
    // services at once. The settings and the event system template load in that frame's
    // update, their copies are made in frame 3, and frame 4's poll finds everything loaded.
    EXPECT_EQ(t.servicesMade, 2u);
    EXPECT_EQ(t.coreLoaded, 3u);
    EXPECT_EQ(t.gameRequested, 4u);
    EXPECT_EQ(t.initializerGone, 4u);
    // Nothing is on the screen before the game scene: parsed (at once here), it is built in one
    // go, and later loads go back to their pace (below).
    EXPECT_EQ(t.gameActive, t.gameRequested);
    EXPECT_TRUE(Initializer::InitializationComplete());
    EXPECT_EQ(world.GetTime().TargetFrameRate(), 60);

    // The nine services, kept, in this order (a service may keep objects of its own too).
    const std::vector<std::string> expected{
        "LogManager",         "TimeManager",     "DataManager",
        "SceneManager",       "AudioController", "AudioGroupManager",
        "AudioVolumeManager", "AudioPlayer",     "InputController"};
    std::vector<std::string> services;
    for (const std::string& name : KeptNames())
        if (std::find(expected.begin(), expected.end(), name) != expected.end())
            services.push_back(name);
    EXPECT_EQ(services, expected);
    EXPECT_TRUE(Carries<LogManager>("LogManager"));
    EXPECT_TRUE(Carries<TimeManager>("TimeManager"));
    EXPECT_TRUE(Carries<DataManager>("DataManager"));
    EXPECT_TRUE(Carries<SceneManager>("SceneManager"));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    EXPECT_TRUE(Carries<AudioController>("AudioController"));
#pragma GCC diagnostic pop
    EXPECT_TRUE(Carries<AudioGroupManager>("AudioGroupManager"));
    EXPECT_TRUE(Carries<AudioVolumeManager>("AudioVolumeManager"));
    EXPECT_TRUE(Carries<AudioStreamManager>("AudioPlayer"));
    EXPECT_TRUE(Carries<InputController>("InputController"));

    // The settings asset and the event system are loaded and kept; the loading canvas came
    // from the settings' template and never showed: the game scene came well within the delay.
    ASSERT_NE(DraventSettings::Instance(), nullptr);
    EXPECT_NE(DraventSettings::Instance()->GetLoadingCanvas(), nullptr);
    EXPECT_NE(world.FindComponent<UiEventSystem>(true), nullptr);
    auto* canvas = dynamic_cast<LoadingCanvas*>(LoadingCanvas::Instance());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(&canvas->Owner().GetScene(), &world.KeptScene());
    EXPECT_FALSE(canvas->Shown());
    Frames(1);
    EXPECT_FALSE(canvas->Shown());
    EXPECT_EQ(assets.ObjectsPerFrame(), 1u);
    EXPECT_TRUE(Said(infos, "Load DraventSettings"));
    EXPECT_TRUE(Said(infos, "Set DraventSettings"));

    // The stand-in game scene shows that it has arrived.
    EXPECT_EQ(world.FindComponent<Initializer>(true), nullptr);
    EXPECT_NE(world.FindComponent<engine::Camera>(), nullptr);
    auto* title = world.FindComponent<engine::Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Game");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Startup, AStartUpSceneLoadedAgainRemovesItsInitializerAtOnce) {
    ASSERT_TRUE(assets.LoadScene("InitScene"));
    Run();
    const size_t keptBefore = world.KeptScene().Roots().size();
    ASSERT_TRUE(assets.LoadScene("InitScene"));
    Frames(1);  // activates it
    ASSERT_NE(world.FindComponent<Initializer>(), nullptr);
    Frames(1);  // its start hook finds the start-up done
    EXPECT_EQ(world.FindComponent<Initializer>(true), nullptr);
    Frames(5);
    EXPECT_EQ(world.KeptScene().Roots().size(), keptBefore);
    EXPECT_EQ(world.ActiveScene().Name(), "InitScene");
}

}  // namespace
