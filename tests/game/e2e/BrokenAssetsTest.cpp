// A shipped file the game cannot do without stops the run at start-up with exit code 1 and the
// file named, instead of sitting on the start-up scene for ever.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "ProgramFixture.h"

namespace e2e {
namespace {

// Spoils one file at a time in a private copy of the shipped assets, launches the program on that
// copy and expects it to quit with code 1 and name the file in its first problem. SetUp must
// redirect CRANEHOUSE_ASSETS before Launch, and each file is put back after its case, so a run
// meets a single bad file. Files are read and written as binary, which keeps the PNG bytes exact.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// program is launched.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The PNG header claims 100000x100000 pixels, with a valid checksum.
std::string HugePngHeader(std::string png) {
    // Width is at bytes 16 to 19 and height at 20 to 23, highest byte first: 100000 is 0x000186A0,
    // so each becomes 00 01 86 A0. The input must be a real PNG, at least 33 bytes long.
    for (int i = 0; i < 4; ++i) png[16 + i] = png[20 + i] = char(100000u >> (24 - 8 * i));
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12. It is stored right behind them, at byte 29.
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data()) + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

class BrokenAssets : public ProgramFixture {
protected:
    void SetUp() override {
        std::filesystem::copy(ShippedAssetsFolder(), assets.Path() / "assets",
                              std::filesystem::copy_options::recursive);
        const char* before = std::getenv("CRANEHOUSE_ASSETS");
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        if (before) _before = before;
        setenv("CRANEHOUSE_ASSETS", (assets.Path() / "assets").c_str(), 1);
    }
    void TearDown() override {
        // The program goes first, so it never runs with the variable already switched back.
        run.reset();
        if (_before.empty())
            unsetenv("CRANEHOUSE_ASSETS");
        else
            setenv("CRANEHOUSE_ASSETS", _before.c_str(), 1);
    }

    gametest::DataFolder assets;

private:
    std::string _before;
};

TEST_F(BrokenAssets, ABadShippedFileEndsTheStartUpWithCode1NamingIt) {
    struct Case {
        const char* file;
        std::function<std::string(std::string)> spoil;
        const char* says;
    };
    // 1e999 is too large for a double, so the level file fails while being parsed; the material
    // stays valid JSON with a value of the wrong type.
    const Case cases[] = {
        {"templates/levels/TwoStorey.json",
         [](std::string s) { return std::regex_replace(s, std::regex("\\d+\\.\\d+"), "1e999"); },
         "TwoStorey.json: syntax error at line"},
        {"materials/Asphalt.mat.json",
         [](std::string s) {
             return std::regex_replace(s, std::regex("\"shader\": *\"\\w+\""), "\"shader\": 5");
         },
         "Asphalt.mat.json: /shader: expected a shader name, got number 5"},
        {"textures/Asphalt.png", HugePngHeader, "Asphalt.png: a PNG of 100000x100000 pixels"},
    };
    const std::filesystem::path root = assets.Path() / "assets";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string good = ReadAll(root / c.file);
        const std::string bad = c.spoil(good);
        // A pattern that matched nothing would leave the file intact, and the case would then test
        // a good file.
        ASSERT_NE(bad, good);
        WriteAll(root / c.file, bad);
        Launch({});
        ASSERT_TRUE(run->RunUntil([this] { return run->app->QuitRequested(); }, 600))
            << "the run went on; problems: " << ::testing::PrintToString(run->Problems());
        EXPECT_EQ(run->app->ExitCode(), 1);
        const auto problems = run->Problems();
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find(c.says), std::string::npos) << problems.front();
        WriteAll(root / c.file, good);
    }
}

}  // namespace
}  // namespace e2e
