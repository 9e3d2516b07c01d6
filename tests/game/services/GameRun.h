#pragma once
// Runs of the game on one data folder, as a player's device keeps it between launches: each run
// is a world of its own with the preference store, tweens and the SDK services on that folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/Sdks.h"
#include "engine/tween/Tweens.h"

namespace gametest {

// A fresh folder, removed with everything in it at the end of the test.
class DataFolder {
public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cranehouse-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
        _path = pattern;
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Every event the SDK services delivered in this folder, oldest first.
    std::vector<nlohmann::json> Journal() const {
        std::ifstream in(_path / engine::EventJournal::kRelativePath);
        std::vector<nlohmann::json> events;
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }

private:
    std::filesystem::path _path;
};

// Short ad timings, so that tests reach a loaded ad in a few frames.
inline engine::LocalAdsSettings QuickAds() {
    engine::LocalAdsSettings settings;
    settings.initSeconds = 0.1;
    settings.loadSeconds = 0.2;
    settings.interstitialSeconds = 1;
    settings.rewardedSeconds = 2;
    return settings;
}

// One launch of the game on a data folder. The store is made durable when the run ends.
class GameRun {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GameRun(const DataFolder& folder, engine::LocalAdsSettings ads = QuickAds()) {
        world.Log().SetStderrLevel(engine::LogType::Error);
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) { log.push_back(m); });
        world.SetDataDir(folder.Path());
        world.AddModule<engine::Prefs>();
        world.AddModule<engine::Tweens>();
        world.AddModule<engine::Sdks>(ads);
    }

    void Frames(int count, float delta = kFrame) {
        for (int i = 0; i < count; ++i) world.Step(delta);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // Log lines of this type with exactly this text.
    size_t CountLog(engine::LogType type, const std::string& text) const {
        size_t count = 0;
        for (const auto& m : log) count += m.type == type && m.text == text;
        return count;
    }
    size_t CountProblems() const {
        size_t count = 0;
        for (const auto& m : log)
            count += m.type == engine::LogType::Warning || m.type == engine::LogType::Error;
        return count;
    }

    engine::World world;
    std::vector<engine::LogMessage> log;
};

}  // namespace gametest
