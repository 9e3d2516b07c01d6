/*
 * Runs the start-up frame by frame, with fake services or with asset folders that lack one
 * resource, and checks when, or whether, the game scene is requested. A test makes an Initializer,
 * fills its service lists and then steps frames until a listener on the scene manager notes the
 * request. The fake services record the frame they were started in, so order and waiting can be
 * compared in exact frames. Two further fixtures run on a reduced copy of the shipped assets,
 * where the start-up must end with an error, a quit request and exit code 1.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "StartupFixture.h"
#include "engine/app/Application.h"
#include "framework/scenes/LoadingCanvas.h"
#include "framework/scenes/SceneManager.h"
#include "framework/startup/DraventSettings.h"
#include "framework/startup/Initializer.h"
#include "framework/ui/UiEventSystem.h"

using namespace dravent;
using namespace dravent::test;
using game::SceneName;

namespace {

// Loaded once it has been polled `framesToLoad` frames after its start; never when negative.
class FakeService : public LoadableMonoService {
    ENGINE_COMPONENT(FakeService)
public:
    void StartLoad(engine::Component& caller) override {
        startFrame = caller.GetWorld().GetTime().FrameCount();
        started = true;
    }
    // Compares frame numbers and does not count calls: started in frame 10 with framesToLoad 2, it
    // is loaded from frame 12 on, and with 0 already in frame 10. The sign is tested before the
    // sum because startFrame is unsigned: adding -1 would give the frame before the start, and a
    // service meant never to load would count as loaded at once.
    bool IsLoaded() override {
        return started && framesToLoad >= 0 &&
               GetWorld().GetTime().FrameCount() >= startFrame + framesToLoad;
    }
    int framesToLoad = 0;
    bool started = false;
    uint64_t startFrame = 0;
};

class LoadableServices : public StartupFixture {
protected:
    // The asset folder goes to the base at construction, so a derived fixture has to pass its own
    // folder here and cannot change it later.
    explicit LoadableServices(const std::filesystem::path& root = ShippedAssets())
        : StartupFixture(root) {}

    // An initializer in the running scene, its lists filled before its start hook.
    Initializer& MakeInitializer() {
        engine::SceneObject& object = Make("Initializer");
        // The component is added while its object is inactive, so that the scene to load is set
        // before activation. The object is active again on return, so a test has to fill the
        // service lists before it steps the first frame.
        object.SetActive(false);
        Initializer& initializer = object.AddComponent<Initializer>();
        initializer.SetSceneToLoad(SceneName::Game);
        object.SetActive(true);
        return initializer;
    }
    FakeService& Service(const char* name, int framesToLoad) {
        FakeService& s = Make(name).AddComponent<FakeService>();
        s.framesToLoad = framesToLoad;
        return s;
    }
    // Steps until the game scene is requested; its frame, or 0 when it was not by `limit`.
    uint64_t FramesUntilGameRequested(int limit = 120) {
        // The result is kept in a member, so after a call that ran into its limit a second call
        // carries on with the same start-up, and after a request a further call returns at once
        // without stepping.
        for (int i = 0; i < limit && !requested; ++i) {
            Frames(1);
            // The start-up makes the scene manager itself, so the listener can be added only after
            // a frame has produced one, and the flag keeps it from being added twice. This relies
            // on the manager being there by the end of a frame before the one that requests the
            // game.
            if (!listening && SceneManager::Instance()) {
                // The scene name is not looked at: the start of any load through this manager
                // counts as the request.
                SceneManager::Instance()->OnSceneLoadStartedEvent().Add(
                    [this](SceneName) { requested = Frame(); });
                listening = true;
            }
        }
        return requested;
    }

    uint64_t requested = 0;
    bool listening = false;
};

TEST_F(LoadableServices, TemplatesStartTogetherAndOrderedOnesOneAfterAnother) {
    Initializer& initializer = MakeInitializer();
    FakeService& a = Service("A", 2);
    FakeService& b = Service("B", 0);
    FakeService& c = Service("C", 1);
    FakeService& d = Service("D", 0);
    initializer.AsyncLoadableServiceTemplates() = {&a, &b};
    initializer.OrderedLoadableServices() = {&c, &d};

    // With A and B started in frame F, C starts in F + 2, when the slower of the two is loaded,
    // and D in F + 3. D needs no frame of its own, so the game is requested in F + 3 as well.
    const uint64_t at = FramesUntilGameRequested();
    ASSERT_NE(at, 0u);
    EXPECT_EQ(a.startFrame, b.startFrame);
    EXPECT_EQ(c.startFrame, a.startFrame + 2);  // A took two frames; B was loaded at once
    EXPECT_EQ(d.startFrame, c.startFrame + 1);
    EXPECT_EQ(at, d.startFrame);  // D was loaded at its first poll
    EXPECT_TRUE(errors.empty());
}

TEST_F(LoadableServices, AServiceThatNeverLoadsStopsTheStartUpSilently) {
    Initializer& initializer = MakeInitializer();
    FakeService& stuck = Service("Stuck", -1);
    FakeService& after = Service("After", 0);
    initializer.OrderedLoadableServices() = {&stuck, &after};
    // The whole limit of 120 frames passes without a request. The start-up does not give up on the
    // service in that time: the initializer is still in the world and no error is logged.
    EXPECT_EQ(FramesUntilGameRequested(), 0u);
    EXPECT_TRUE(stuck.started);
    EXPECT_FALSE(after.started);
    EXPECT_FALSE(Initializer::InitializationComplete());
    EXPECT_NE(world.FindComponent<Initializer>(), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LoadableServices, AServiceDestroyedWhileAwaitedCountsAsLoaded) {
    Initializer& initializer = MakeInitializer();
    FakeService& stuck = Service("Stuck", -1);
    FakeService& after = Service("After", 0);
    initializer.OrderedLoadableServices() = {&stuck, &after};
    // Ten frames are enough to reach the stuck service and show that the start-up waits there,
    // with the next service in the list not yet started.
    EXPECT_EQ(FramesUntilGameRequested(10), 0u);
    ASSERT_TRUE(stuck.started);
    EXPECT_FALSE(after.started);
    // The service can never report itself loaded, so only its disappearance can let the start-up
    // go on. The local reference must not be used after this.
    world.Destroy(&stuck.Owner());
    EXPECT_NE(FramesUntilGameRequested(), 0u);
    EXPECT_TRUE(after.started);
    EXPECT_TRUE(Initializer::InitializationComplete());
}

TEST_F(LoadableServices, AnEmptySlotIsReportedAndSkipped) {
    Initializer& initializer = MakeInitializer();
    FakeService& kept = Service("Kept", 0);
    initializer.OrderedLoadableServices() = {nullptr, &kept};
    EXPECT_NE(FramesUntilGameRequested(), 0u);
    EXPECT_TRUE(kept.started);
    // Exactly one error: the empty slot is reported once, and the service after it is still
    // started and awaited.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Said(errors, "_orderedLoadableServices slot 0 is empty"));
}

TEST_F(LoadableServices, SettingsAreLoadedOnFirstReadAndReplacedWithANote) {
    DraventSettings* settings = DraventSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->GetLoadingCanvas(), nullptr);
    EXPECT_TRUE(Said(infos, "Load DraventSettings"));
    // Without this the note of the first load would still be in the list, and the check for a
    // second load could not tell them apart.
    infos.clear();
    EXPECT_EQ(DraventSettings::Instance(), settings);  // held: no second load
    EXPECT_FALSE(Said(infos, "Load DraventSettings"));
    // Setting the instance to null is noted in the log too.
    DraventSettings::SetInstance(nullptr);
    EXPECT_TRUE(Said(infos, "Set DraventSettings"));
}

// A start-up whose packaged resources lack the settings asset.
class WithoutSettings : public LoadableServices {
protected:
    // Folder is static because it is called before any part of this object has been built.
    WithoutSettings() : LoadableServices(Folder()) {}
    ~WithoutSettings() override {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }
    static std::filesystem::path Folder() {
        // The copy is made on the first call and its path kept, so the constructor and destructor
        // name the same folder. The destructor deletes it and later calls do not make it again, so
        // the fixture serves one test per process.
        static const std::filesystem::path folder = [] {
            std::string pattern = std::filesystem::temp_directory_path() / "startup-test-XXXXXX";
            if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temp folder";
            namespace fs = std::filesystem;
            const fs::path shipped = ShippedAssets();
            // The settings asset lies directly in resources, so copying only the Prefabs folder
            // below it leaves that one file out.
            for (const char* part : {"scenes", "settings", "resources/Prefabs"}) {
                // A recursive copy makes its target folder but not missing parents, and resources
                // does not exist yet. Copying into an existing folder merges the contents.
                fs::create_directories(fs::path(pattern) / part);
                fs::copy(shipped / part, fs::path(pattern) / part, fs::copy_options::recursive);
            }
            return fs::path(pattern);
        }();
        return folder;
    }
};

TEST_F(WithoutSettings, TheStartUpStopsWithTheReasonAndNeverRequestsTheGame) {
    // The application module is what receives the quit request and exit code read at the end, so
    // it is added before the start-up runs.
    auto& app = world.AddModule<engine::Application>(engine::AppOptions{});
    MakeInitializer();
    EXPECT_EQ(DraventSettings::Instance(), nullptr);
    EXPECT_TRUE(Said(errors, "DraventSettings not found!"));
    EXPECT_TRUE(Said(errors, "DraventSettings.json"));
    // The same message is expected again from the frames below: a failed load is not remembered,
    // and the start-up's own read of the settings reports it anew.
    errors.clear();

    EXPECT_EQ(FramesUntilGameRequested(), 0u);
    EXPECT_EQ(LoadingCanvas::Instance(), nullptr);
    EXPECT_TRUE(Said(errors, "DraventSettings not found!"));
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(app.ExitCode(), 1);
}

// A start-up whose packaged resources lack the UI event system template.
class WithoutEventSystem : public LoadableServices {
protected:
    WithoutEventSystem() : LoadableServices(Folder()) {}
    ~WithoutEventSystem() override {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }
    static std::filesystem::path Folder() {
        static const std::filesystem::path folder = [] {
            namespace fs = std::filesystem;
            std::string pattern = fs::temp_directory_path() / "startup-test-XXXXXX";
            if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temp folder";
            // The paths are made only now because mkdtemp writes the final folder name into the
            // pattern string.
            const fs::path root(pattern), shipped = ShippedAssets();
            for (const char* part : {"scenes", "settings"})
                fs::copy(shipped / part, root / part, fs::copy_options::recursive);
            fs::create_directories(root / "resources/Prefabs");
            // These files are copied one by one, so the event system template is the prefab left
            // out. Copying a single file makes no folders, so Prefabs has to exist already.
            for (const char* file : {"resources/DraventSettings.json",
                                     "resources/Prefabs/LoadingCanvas.json"})
                fs::copy_file(shipped / file, root / file);
            return root;
        }();
        return folder;
    }
};

TEST_F(WithoutEventSystem, TheStartUpStopsNamingTheTemplateAndNeverRequestsTheGame) {
    auto& app = world.AddModule<engine::Application>(engine::AppOptions{});
    MakeInitializer();
    EXPECT_EQ(FramesUntilGameRequested(), 0u);
    // The loading canvas exists, which shows that the start-up got past the settings and stopped
    // at a later step than in the test without them.
    EXPECT_NE(LoadingCanvas::Instance(), nullptr);  // the settings were there
    EXPECT_EQ(world.FindComponent<UiEventSystem>(true), nullptr);
    EXPECT_TRUE(Said(errors, "The UI event system template could not be loaded"));
    EXPECT_TRUE(Said(errors, "EventSystem"));
    EXPECT_FALSE(Initializer::InitializationComplete());
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(app.ExitCode(), 1);
}

}  // namespace
