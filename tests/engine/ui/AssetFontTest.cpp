// Fonts shipped with the assets: what a phone, which has no fontconfig, reads its texts with.
#include <gtest/gtest.h>

#include <fstream>

#include "UiFixture.h"
#include "engine/serial/AssetDatabase.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Lays out an asset folder on disk, file by file, for the world's asset database to serve fonts
// from.
class AssetFonts : public enginetest::UiFixture {
protected:
    void Ship(const std::string& file, const std::string& bytes) {
        // An output stream does not create missing folders, so they are made first.
        std::filesystem::create_directories((folder.path / file).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when Ship returns.
        std::ofstream(folder.path / file, std::ios::binary) << bytes;
    }
    enginetest::TempFolder folder;
};

TEST_F(AssetFonts, AShippedFontComesBeforeTheSystemsAndABrokenOneIsNamed) {
    auto library = FontLibrary::Create();
    ASSERT_TRUE(library) << library.ErrorMessage();
    // The test borrows the bytes of an installed font, so it needs DejaVu Sans Bold on the
    // machine.
    auto installed = library.Value()->FindSystemFontFile("DejaVu Sans", FontStyle::Bold);
    ASSERT_TRUE(installed) << installed.ErrorMessage();
    std::ifstream in(installed.Value(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A family no system has, so only the assets can serve it.
    Ship("fonts/Crane Sans-Bold.ttf", bytes);
    Ship("fonts/Crane Sans-Regular.ttf", "not a font");
    // Added only after both files are in place.
    world.AddModule<AssetDatabase>(folder.path);

    auto shipped = Ui().GetFont("Crane Sans", FontStyle::Bold);
    ASSERT_TRUE(shipped) << shipped.ErrorMessage();
    // The family name comes from the font's data, while the lookup went by the file's name.
    EXPECT_EQ(shipped.Value()->FamilyName(), "DejaVu Sans");
    EXPECT_EQ(shipped.Value()->FilePath(), (folder.path / "fonts/Crane Sans-Bold.ttf").string());
    EXPECT_GT(shipped.Value()->Ascender(), 0);

    // With no style given the regular file is chosen; the error must name that file.
    auto broken = Ui().GetFont("Crane Sans");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.ErrorMessage().find("fonts/Crane Sans-Regular.ttf"), std::string::npos)
        << broken.ErrorMessage();

    auto system = Ui().GetFont("DejaVu Sans");
    ASSERT_TRUE(system) << system.ErrorMessage();
    EXPECT_EQ(system.Value()->FilePath().find(folder.path.string()), std::string::npos)
        << "with no shipped file the installed font is used";
}

}  // namespace
}  // namespace engine
