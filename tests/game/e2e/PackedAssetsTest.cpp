// The game played from the packed archive a phone's package ships, instead of the folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ProgramFixture.h"
#include "engine/serial/AssetArchive.h"
#include "engine/serial/AssetDatabase.h"
#include "support/TempFolder.h"

namespace e2e {
namespace {

// Packs the assets folder into a temporary archive and points CRANEHOUSE_ASSETS at it, so that
// Launch() hands the game the archive through ShippedAssetsFolder(). The test then autoplays the
// first level to its win page and expects no logged problem. The destructor puts the variable back
// for the tests that follow.
class PackedAssets : public ProgramFixture {
protected:
    PackedAssets() {
        const char* before = std::getenv("CRANEHOUSE_ASSETS");
        if (before) _before = before;
        // Pack before setting the variable: ShippedAssetsFolder() reads it too, and would
        // otherwise name the archive as its own source.
        auto written = engine::WriteAssetArchive(ShippedAssetsFolder(), archive);
        if (!written) ADD_FAILURE() << written.ErrorMessage();
        setenv("CRANEHOUSE_ASSETS", archive.c_str(), 1);
    }
    ~PackedAssets() override {
        // The base class owns the run, which would otherwise outlive the folder holding its
        // archive.
        run.reset();
        if (_before.empty()) {
            unsetenv("CRANEHOUSE_ASSETS");
        } else {
            setenv("CRANEHOUSE_ASSETS", _before.c_str(), 1);
        }
    }

    enginetest::TempFolder packed;
    const std::filesystem::path archive = packed.path / "assets.pack";

private:
    std::string _before;
};

TEST_F(PackedAssets, TheFirstLevelIsWonFromTheArchiveWithoutAProblem) {
    Launch({"--autoplay", "--level", "0", "--seed", "7", "--frames", "100000"});
    ASSERT_TRUE(run->Ready()) << run->Error();
    EXPECT_EQ(run->world->Module<engine::AssetDatabase>().Root(), archive);
    ReachTapToStart();
    ASSERT_TRUE(RunUntil("page_shown", "page", "Win", 120));
    EXPECT_TRUE(run->Problems().empty()) << ::testing::PrintToString(run->Problems());
}

}  // namespace
}  // namespace e2e
