#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {
class World;
}

namespace dravent {

// The protected store's secrets and constants. They are configuration, read from a settings
// file among the assets, so that no secret lives in the code; they must stay the same for an
// installation, or every protected value reads as its default.
struct ProtectedPrefsSettings {
    static constexpr size_t kPrivateKeyLength = 20;
    static constexpr size_t kTableKeyCount = 10;
    static constexpr size_t kTableKeyLength = 8;
    // Below the assets folder.
    static constexpr std::string_view kAssetPath = "settings/ProtectedPrefs.json";

    std::string privateKey;                        // 20 letters and digits
    std::array<std::string, kTableKeyCount> keys;  // 8 letters and digits each
    std::string separator;  // UTF-8 of one code point outside the Basic Multilingual Plane
    float floatScale = 0;   // a float's check covers floor(value * floatScale)

    // The settings in a JSON text; `where` names its origin in the messages.
    static engine::Result<ProtectedPrefsSettings> Parse(std::string_view text,
                                                        const std::string& where);
    static engine::Result<ProtectedPrefsSettings> Load(const std::filesystem::path& file);
    // The settings file in the world's assets folder: the asset database's, else the
    // application's.
    static engine::Result<ProtectedPrefsSettings> LoadFor(engine::World& world);
};

}  // namespace dravent
