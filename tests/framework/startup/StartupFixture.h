/*
 * Builds the world that start-up tests run in. The constructor adds the engine modules to the
 * inherited world, registers the components on it and then starts listening to its log, so that a
 * test can search the collected lines with Said. FrameworkStartupAssets lays out an assets folder
 * in the temp directory, which a derived fixture can pass to the constructor in place of the
 * shipped one.
 */
#pragma once
// A headless world set up as the program sets it up (deviceless sound, an in-memory preference
// store), on the shipped assets or on a folder of the test's own.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "framework/startup/FrameworkComponents.h"
#include "support/WorldFixture.h"

namespace dravent::test {

// The environment variable wins over the path worked out from this header's own folder, three
// levels up. A variable that is set but empty still counts and gives an empty path.
inline std::filesystem::path ShippedAssets() {
    if (const char* dir = std::getenv("CRANEHOUSE_ASSETS")) return dir;
    return std::filesystem::path(__FILE__).parent_path() / "../../../assets";
}

// The shipped resources and settings with the framework's own start-up and stand-in game scenes
// (tests/data/framework/startup/scenes): the shipped scenes need the game's components.
inline std::filesystem::path FrameworkStartupAssets() {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::weakly_canonical(ShippedAssets());
    // The process id keeps test processes that run side by side out of each other's folder; a
    // second call in the same process rebuilds the same one.
    const fs::path root =
        fs::temp_directory_path() / ("cranehouse-startup-assets-" + std::to_string(::getpid()));
    std::error_code ec;
    // Links are removed without being followed, so clearing an earlier layout leaves the shipped
    // folders intact.
    fs::remove_all(root, ec);
    fs::create_directories(root / "scenes");
    // "scenes" is a real folder and not in this list, or the copies below would land in the
    // shipped assets.
    for (const char* folder :
         {"resources", "settings", "audio", "templates", "materials", "textures"})
        if (fs::exists(shipped / folder))
            fs::create_directory_symlink(shipped / folder, root / folder);
    const fs::path scenes = fs::path(CRANEHOUSE_TEST_DATA) / "framework/startup/scenes";
    for (const auto& entry : fs::directory_iterator(scenes))
        fs::copy_file(entry.path(), root / "scenes" / entry.path().filename());
    return root;
}

class StartupFixture : public enginetest::WorldFixture {
protected:
    explicit StartupFixture(const std::filesystem::path& assetsRoot = ShippedAssets())
        : assets(world.AddModule<engine::AssetDatabase>(assetsRoot)) {
        world.AddModule<engine::Input>();
        world.AddModule<engine::Tweens>();
        world.AddModule<engine::Physics>();
        world.AddModule<engine::Audio>(engine::Audio::Output::Deviceless);
        world.AddModule<engine::Prefs>(engine::PrefsStore::InMemory());
        world.AddModule<engine::UiSystem>();
        world.AddModule<engine::Graphics>();
        engine::RegisterUiComponents(world);
        engine::RegisterRenderComponents(world);
        engine::RegisterPhysicsComponents(world);
        engine::RegisterAudioComponents(world);
        RegisterFrameworkComponents(world);
        world.Log().SetStderrLevel(engine::LogType::Exception);
        // Added last, so messages from the set-up above are not collected. Everything but Info
        // goes to errors.
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            (m.type == engine::LogType::Info ? infos : errors).push_back(m.text);
        });
    }

    uint64_t Frame() const { return world.GetTime().FrameCount(); }
    std::vector<std::string> KeptNames() {
        std::vector<std::string> names;
        for (const engine::Transform* root : world.KeptScene().Roots())
            names.push_back(root->Owner().Name());
        return names;
    }
    // Whether the object of that name carries a T.
    template <class T>
    bool Carries(const char* name) const {
        const engine::SceneObject* object = world.FindObject(name);
        return object && object->GetComponent<T>();
    }
    // Matches a part of a line, so callers need not know the whole message.
    bool Said(const std::vector<std::string>& lines, const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    engine::AssetDatabase& assets;
    std::vector<std::string> infos;   // info lines
    std::vector<std::string> errors;  // warnings and worse
};

}  // namespace dravent::test
