// The launch as a player sees it, on an offscreen screen: the first frame put on the screen is a
// drawn one, and a loading screen either never shows or stays long enough to be read. Read from
// the run's own trace (which frames were shown, when the page and the loading screen came) and
// from the picture of the first shown frame.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "engine/app/Application.h"
#include "engine/render/Png.h"
#include "game/services/GameOptions.h"
#include "game/services/ProgramSetup.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kFramesToRead = 30;  // 0.5 s of fixed frames: how long a loading screen must stay

class Launch : public ::testing::Test {
protected:
    // The game offscreen on a fresh data folder; its exit code.
    int Run(const enginetest::TempFolder& folder, std::vector<std::string> extra) {
        std::vector<std::string> args = {"cranehouse", "--offscreen",
                                         "--window",   "270x480",
                                         "--frames",   "60",
                                         "--ads",      "off",
                                         "--data-dir", folder.path.string(),
                                         "--trace",    (folder.path / "trace.jsonl").string(),
                                         "--assets",   e2e::ShippedAssetsFolder().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const std::string& word : args) argv.push_back(word.c_str());
        engine::AppEntry entry;
        entry.program = game::GameProgram();
        entry.options = std::make_shared<game::GameOptions>();
        entry.setup = game::SetupProgram;
        return engine::RunApplication(static_cast<int>(argv.size()), argv.data(), entry);
    }
    static std::vector<nlohmann::json> Trace(const enginetest::TempFolder& folder) {
        std::ifstream in(folder.path / "trace.jsonl");
        std::vector<nlohmann::json> events;
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }
};

TEST_F(Launch, TheFirstFrameShownIsDrawnAndNoLoadingScreenFlashes) {
    enginetest::TempFolder first;
    ASSERT_EQ(Run(first, {}), 0);
    std::optional<int> firstShown, page;
    std::vector<std::pair<int, bool>> loading;  // frame, shown
    for (const nlohmann::json& event : Trace(first)) {
        const int frame = event["frame"];
        if (event["event"] == "frame_end" && event["shown"] == true && !firstShown)
            firstShown = frame;
        if (event["event"] == "page_shown" && event["page"] == "TapToStart" && !page) page = frame;
        if (event["event"] == "loading_canvas") loading.emplace_back(frame, event["shown"]);
    }
    ASSERT_TRUE(firstShown) << "no frame was put on the screen";
    ASSERT_TRUE(page) << "no tap-to-start page";
    // Each time the loading screen came, it stayed for a readable while.
    for (size_t i = 0; i < loading.size(); i += 2) {
        ASSERT_TRUE(loading[i].second) << "hidden at frame " << loading[i].first;
        ASSERT_LT(i + 1, loading.size()) << "still up at the end";
        EXPECT_GE(loading[i + 1].first - loading[i].first, kFramesToRead)
            << "the loading screen flashed from frame " << loading[i].first;
    }
    // The first frame seen shows the loading screen or the page itself.
    if (loading.empty())
        EXPECT_EQ(*firstShown, *page);
    else
        EXPECT_EQ(*firstShown, loading.front().first);

    // That frame, taken again in a second launch, is a picture: opaque (blending leaves the
    // scene's alpha a little under 1), of many colours.
    enginetest::TempFolder second;
    const auto png = second.path / "first.png";
    ASSERT_EQ(
        Run(second, {"--screenshot", png.string(), "--at-frame", std::to_string(*firstShown)}), 0);
    auto image = engine::ReadPng(png);
    ASSERT_TRUE(image) << image.ErrorMessage();
    size_t opaque = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < image.Value().height; ++y)
        for (int x = 0; x < image.Value().width; ++x) {
            const engine::Rgba8 p = image.Value().Pixel(x, y);
            if (p.a >= 128) ++opaque;
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
        }
    const size_t pixels = size_t(image.Value().width) * size_t(image.Value().height);
    EXPECT_GT(opaque, pixels * 9 / 10) << "the first frame seen is (partly) transparent";
    EXPECT_GT(colours.size(), 16u) << "the first frame seen is a flat fill";
}

}  // namespace
