#pragma once
#include <cstdlib>
#include <filesystem>

namespace interiortest {

// The game's assets folder: as ctest names it, else the one beside the working folder.
inline std::filesystem::path ShippedAssets() {
    const char* dir = std::getenv("CRANEHOUSE_ASSETS");
    return dir ? dir : "assets";
}

}  // namespace interiortest
