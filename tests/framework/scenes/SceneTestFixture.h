#pragma once
// A world with tweens and an asset database on a fresh folder holding small "InitScene" and
// "Game" scenes, and a recorder of the scene manager's events.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/serial/AssetDatabase.h"
#include "engine/tween/Tweens.h"
#include "framework/scenes/SceneManager.h"
#include "framework/scenes/ScenesComponents.h"
#include "support/WorldFixture.h"

namespace dravent::test {

class SceneTestFixture : public enginetest::WorldFixture {
protected:
    SceneTestFixture() : root(MakeFolder()), assets(world.AddModule<engine::AssetDatabase>(root)) {
        world.AddModule<engine::Tweens>();
        RegisterScenesComponents(world);
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            if (m.type == engine::LogType::Error) errors.push_back(m.text);
        });
        world.OnSceneActivated().Add(
            [this](engine::Scene& scene) { events.push_back("activated " + scene.Name()); });
    }
    ~SceneTestFixture() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // A scene of `objects` empty objects.
    void WriteScene(const std::string& name, int objects) {
        std::string roots;
        for (int i = 0; i < objects; ++i) {
            if (i) roots += ',';
            roots += "{\"name\": \"Object" + std::to_string(i) + "\"}";
        }
        Write("scenes/" + name + ".json", "{\"roots\": [" + roots + "]}");
    }
    void Write(const std::string& relative, const std::string& text) {
        const auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    SceneManager& MakeSceneManager(const char* name = "SceneManager") {
        return Make(name).AddComponent<SceneManager>();
    }
    // Records "started Game", "percent", "ended Success Game"... with the frame they came in.
    void Listen(ISceneManager& scenes) {
        scenes.OnSceneLoadStartedEvent().Add([this](game::SceneName name) {
            events.push_back("started " + std::string(engine::EnumToString(name)));
        });
        scenes.OnSceneLoadPercentChangedEvent().Add([this](float percent) {
            events.push_back("percent");
            percents.push_back(percent);
            percentFrames.push_back(world.GetTime().FrameCount());
        });
        scenes.OnSceneLoadEndedEvent().Add([this](LoadSceneResult result, game::SceneName name) {
            events.push_back("ended " + std::string(engine::EnumToString(result)) + " " +
                             std::string(engine::EnumToString(name)));
        });
    }
    // Steps frames until the scene manager has no background load left. The file is parsed on
    // a worker thread, so the frames give it a moment; how many frames that takes varies.
    int FramesUntilIdle(const SceneManager& scenes, int limit = 20000) {
        int frames = 0;
        while (scenes.IsLoading() && frames < limit) {
            Frames(1);
            ++frames;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        EXPECT_FALSE(scenes.IsLoading()) << "the load did not end";
        return frames;
    }
    // The events without the progress reports.
    std::vector<std::string> Milestones() const {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e != "percent") out.push_back(e);
        return out;
    }

    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scenes-test-XXXXXX");
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temp folder";
        return pattern;
    }

    std::filesystem::path root;
    engine::AssetDatabase& assets;
    std::vector<std::string> events;
    std::vector<float> percents;
    std::vector<uint64_t> percentFrames;
    std::vector<std::string> errors;
};

}  // namespace dravent::test
