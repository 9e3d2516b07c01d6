// The only translation unit that sees CLI11: it is a heavy header.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "engine/app/AppOptions.h"

namespace engine {

namespace {
bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(text);
    if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || w < 64 || h < 64 || w > 8192 || h > 8192)
        return false;
    width = w;
    height = h;
    return true;
}
}  // namespace

AppOptions ParseCommandLine(int argc, const char* const* argv) {
    AppOptions o;
    CLI::App app{"Cranehouse - build a house block by block. A tap drops the block."};
    app.set_help_flag("-h,--help", "Print this help and exit");
    uint64_t frames = 0, seed = 0, atFrame = 0;
    int level = 0;
    std::string window, ads = "on", safeArea;
    app.add_flag("--headless", o.headless,
                 "Run without a window or GL, at a fixed 1/60 s per frame");
    app.add_flag("--offscreen", o.offscreen, "Render without a display (offscreen GL)");
    auto* framesOpt =
        app.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    app.add_flag("--autoplay", o.autoplay,
                 "Build automatically and press the buttons like a player");
    app.add_option("--taps", o.taps, "Tap by itself: 'random' taps at random moments")
        ->check(CLI::IsMember({"random"}));
    auto* levelOpt = app.add_option("--level", level, "Start at this level number")
                         ->check(CLI::NonNegativeNumber);
    app.add_flag("--test-mode", o.testMode, "Start in the game's test mode");
    app.add_flag("--dev", o.dev, "Development run: framework diagnostics go to the log");
    app.add_option("--screenshot", o.screenshot, "Write a frame as PNG to FILE and exit");
    auto* atFrameOpt =
        app.add_option("--at-frame", atFrame,
                       "The frame --screenshot takes (default: the last of --frames, else 60)");
    app.add_option("--data-dir", o.dataDir, "Folder for saves, logs and analytics");
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the shared random generator");
    app.add_option("--window", window, "Window size WxH (default 540x960)");
    app.add_option("--ads", ads, "Local test ads on or off")->check(CLI::IsMember({"on", "off"}));
    app.add_option("--trace", o.trace, "Write one JSON line per notable event to FILE");
    app.add_flag("--capture-icons", o.captureIcons, "Render the block icons into assets/ and exit");
    app.add_option("--safe-area", safeArea, "Simulate a notch: TOP,BOTTOM insets in pixels");
    app.add_option("--assets", o.assetsDir, "The assets folder");
    app.add_flag("--demo", o.demo, "Show the engine's demo scene instead of the game");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        o.exitNow = 0;
        return o;
    } catch (const CLI::ParseError& e) {
        std::cerr << "cranehouse: " << e.what() << "\n(see cranehouse --help)\n";
        o.exitNow = 2;
        return o;
    }
    if (*framesOpt) o.frames = frames;
    if (*seedOpt) o.seed = seed;
    if (*levelOpt) o.level = level;
    if (*atFrameOpt) o.screenshotFrame = atFrame;
    o.adsEnabled = ads == "on";
    if (o.headless && !o.screenshot.empty()) {
        std::cerr
            << "cranehouse: --screenshot needs graphics; use --offscreen instead of --headless\n";
        o.exitNow = 2;
    }
    if (!window.empty() && !ParseSize(window, o.windowWidth, o.windowHeight)) {
        std::cerr << "cranehouse: --window takes WxH between 64 and 8192, as in 540x960; got '"
                  << window << "'\n";
        o.exitNow = 2;
    }
    if (!safeArea.empty()) {
        char comma = 0;
        std::istringstream in(safeArea);
        if (!(in >> o.safeAreaTop >> comma >> o.safeAreaBottom) || comma != ',' ||
            o.safeAreaTop < 0 || o.safeAreaBottom < 0) {
            std::cerr << "cranehouse: --safe-area takes TOP,BOTTOM in pixels; got '" << safeArea
                      << "'\n";
            o.exitNow = 2;
        }
    }
    return o;
}

std::filesystem::path ResolveDataDir(const AppOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "cranehouse";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "cranehouse";
    return std::filesystem::current_path() / ".cranehouse";
}

std::filesystem::path ResolveAssetsDir(const AppOptions& options, const char* argv0) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    if (const char* env = std::getenv("CRANEHOUSE_ASSETS"); env && *env) return env;
    std::error_code ec;
    // The build folder sits inside the source tree: look upwards from the binary.
    auto dir = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path();
    for (int i = 0; i < 4 && !dir.empty(); ++i, dir = dir.parent_path())
        if (std::filesystem::is_directory(dir / "assets" / "scenes", ec)) return dir / "assets";
    return std::filesystem::current_path() / "assets";
}

}  // namespace engine
