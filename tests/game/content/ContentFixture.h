#pragma once
// The program's world on the shipped assets, with the game's component types known too: for
// loading the game's scene and templates and reading what they hold.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "StandInRenderAssets.h"
#include "engine/vcam/VirtualCameras.h"
#include "framework/startup/StartupFixture.h"
#include "game/core/CoreComponents.h"
#include "game/interior/InteriorComponents.h"
#include "game/screens/ScreensComponents.h"
#include "game/services/ServicesComponents.h"

namespace gamecontent {

using dravent::test::ShippedAssets;

// Asset names ("templates/levels/Cottage") of the files under `folder` that end in `extension`,
// without those whose name starts with `skipPrefix` ("materials/furniture").
inline std::vector<std::string> ShippedNames(const std::string& folder,
                                             const std::string& extension,
                                             const std::string& skipPrefix = {}) {
    std::vector<std::string> names;
    const std::filesystem::path root = ShippedAssets();
    if (!std::filesystem::is_directory(root / folder)) return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
        const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
        if (!entry.is_regular_file() || !name.ends_with(extension)) continue;
        if (!skipPrefix.empty() && name.starts_with(skipPrefix)) continue;
        names.push_back(name.substr(0, name.size() - extension.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The level templates in the order the generated Game scene's world manager plays them.
inline std::vector<std::string> LevelsInPlayOrder() {
    std::ifstream file(std::filesystem::path(ShippedAssets()) / "../tools/content/Game.json");
    const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
    std::vector<std::string> levels;
    if (!scene.is_object()) return levels;
    for (const nlohmann::json& root : scene.value("roots", nlohmann::json::array()))
        for (const nlohmann::json& component : root.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "WorldManager")
                for (const nlohmann::json& level : component.value("_levels", nlohmann::json::array()))
                    levels.push_back(level.value("asset", ""));
    return levels;
}

// The generated Game scene waits beside its generator until the program can load it; this is the
// assets folder as it will be then: links to the shipped folders, with that scene in scenes/.
class AssetsWithGeneratedScene {
public:
    static const std::filesystem::path& Root() {
        static const AssetsWithGeneratedScene folder;
        return folder._root;
    }

private:
    AssetsWithGeneratedScene() {
        namespace fs = std::filesystem;
        const fs::path shipped = fs::absolute(ShippedAssets()).lexically_normal();
        _root = fs::temp_directory_path() / ("cranehouse-content-" + std::to_string(getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root / "scenes");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(), _root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
            if (entry.path().filename() != "Game.json")
                fs::create_symlink(entry.path(), _root / "scenes" / entry.path().filename());
        fs::create_symlink(shipped.parent_path() / "tools/content/Game.json",
                           _root / "scenes/Game.json");
    }
    ~AssetsWithGeneratedScene() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);  // the links only, not what they name
    }

    std::filesystem::path _root;
};

class ContentFixture : public dravent::test::StartupFixture {
protected:
    explicit ContentFixture(const std::filesystem::path& assetsRoot = ShippedAssets())
        : StartupFixture(assetsRoot) {
        world.AddModule<engine::VirtualCameras>();
        game::RegisterCoreComponents(world);
        game::RegisterInteriorComponents(world);
        game::RegisterScreensComponents(world);
        game::RegisterServicesComponents(world);
        RegisterStandInRenderAssets(assets);
    }

    // A reflected field of an object, read through its reflection: for values that have no
    // getter. nullptr when the object has no field of that name and type.
    template <class T, class Owner>
    static T* FieldValue(Owner& owner, std::string_view name) {
        engine::FieldList fields;
        owner.Reflect(fields);
        for (const auto& entry : fields.entries)
            if (entry.name == name && entry.field.type == &engine::FieldTypeOf<T>())
                return static_cast<T*>(entry.field.value);
        return nullptr;
    }
};

}  // namespace gamecontent
