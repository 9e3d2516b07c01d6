#pragma once
// The program's world on the shipped assets, with the game's component types known too: for
// loading the game's scene and templates and reading what they hold.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vcam/VirtualCameras.h"
#include "framework/startup/StartupFixture.h"
#include "game/core/CoreComponents.h"
#include "game/interior/InteriorComponents.h"
#include "game/screens/ScreensComponents.h"
#include "game/services/ServicesComponents.h"

namespace gamecontent {

using dravent::test::ShippedAssets;

// Asset names ("templates/levels/Cottage") of the files under `folder` that end in `extension`,
// without those whose file name starts with `skipPrefix`.
inline std::vector<std::string> ShippedNames(const std::string& folder,
                                             const std::string& extension,
                                             const std::string& skipPrefix = {}) {
    std::vector<std::string> names;
    const std::filesystem::path root = ShippedAssets();
    if (!std::filesystem::is_directory(root / folder)) return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || !file.ends_with(extension)) continue;
        if (!skipPrefix.empty() && file.starts_with(skipPrefix)) continue;
        const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
        names.push_back(name.substr(0, name.size() - extension.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ContentFixture : public dravent::test::StartupFixture {
protected:
    ContentFixture() {
        world.AddModule<engine::VirtualCameras>();
        game::RegisterCoreComponents(world);
        game::RegisterInteriorComponents(world);
        game::RegisterScreensComponents(world);
        game::RegisterServicesComponents(world);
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
