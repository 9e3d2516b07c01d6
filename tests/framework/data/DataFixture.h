/*
 * Gives the preference tests a world whose preference store lives in memory, and builds the plain
 * and the protected store on top of it. Both stores and Raw() work on the same entries, so a test
 * can write through one and inspect or alter the result through another. Errors logged in the
 * world are collected in a list that tests compare or clear.
 */
#pragma once
// A world with an in-memory preference store, recording the errors it logs.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/prefs/Prefs.h"
#include "framework/data/DefaultPrefsManager.h"
#include "framework/data/EncryptedPrefs.h"
#include "framework/data/EngineJsonConverter.h"
#include "framework/data/ProtectedPrefsSettings.h"
#include "support/WorldFixture.h"

namespace datatest {

inline std::filesystem::path ShippedAssets() {
    const char* dir = std::getenv("CRANEHOUSE_ASSETS");
    // An unset variable gives a relative path, which resolves against the working directory of the
    // test run.
    return dir ? dir : "assets";
}
inline engine::Result<dravent::ProtectedPrefsSettings> ShippedSettings() {
    return dravent::ProtectedPrefsSettings::Load(ShippedAssets() /
                                                 dravent::ProtectedPrefsSettings::kAssetPath);
}

class DataFixture : public enginetest::WorldFixture {
protected:
    DataFixture() {
        // Raw() uses the module without a null check, so it has to be added before any store is
        // built.
        world.AddModule<engine::Prefs>(engine::PrefsStore::InMemory());
        world.Log().SetStderrLevel(engine::LogType::Exception);
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            if (m.type == engine::LogType::Error) errors.push_back(m.text);
        });
    }

    // The application module, as the start-up has it, with this assets folder.
    void UseAssets(const std::filesystem::path& dir = ShippedAssets()) {
        engine::AppOptions options;
        options.assetsDir = dir;
        world.AddModule<engine::Application>(options);
    }

    engine::PrefsStore& Raw() { return world.FindModule<engine::Prefs>()->Store(); }

    dravent::DefaultPrefsManager Plain() { return {converter, Raw(), world.Log()}; }
    dravent::EncryptedPrefs Protected(
        engine::Result<dravent::ProtectedPrefsSettings> settings = ShippedSettings()) {
        // The settings are passed on as a result, so a test can hand in an error and get a store
        // without settings.
        return {converter, Raw(), world.Log(), world.GetRandom(), std::move(settings)};
    }

    std::shared_ptr<const dravent::IJsonConverter> converter =
        std::make_shared<dravent::EngineJsonConverter>();
    std::vector<std::string> errors;
};

}  // namespace datatest
