#pragma once
#include <string>
#include <string_view>

namespace dravent {

// Resources the build packages, named as the framework asks for them ("DraventSettings",
// "Prefabs/EventSystem"); they live in the assets folder's resources/.
class PackagedResources {
public:
    static constexpr std::string_view kFolder = "resources/";
    // The asset database's name for a resource.
    static std::string AssetName(std::string_view resourceName) {
        return std::string(kFolder) + std::string(resourceName);
    }
};

}  // namespace dravent
