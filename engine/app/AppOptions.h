#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// Everything the command line can say. One place, so --help lists it all.
struct AppOptions {
    bool headless = false;           // no window, no GL; fixed 1/60 s frames
    bool offscreen = false;          // render without a display
    std::optional<uint64_t> frames;  // stop after this many frames
    bool autoplay = false;
    bool testMode = false;
    bool dev = false;  // development run: the framework's editor logger writes
    std::string screenshot;
    std::optional<uint64_t> screenshotFrame;
    std::filesystem::path dataDir;
    std::optional<uint64_t> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    bool adsEnabled = true;
    std::filesystem::path trace;
    std::string taps;  // "random" taps at random moments
    std::optional<int> level;
    bool captureIcons = false;
    int safeAreaTop = 0;
    int safeAreaBottom = 0;
    std::filesystem::path assetsDir;
    bool demo = false;  // the engine's demo scene instead of the game

    bool WantsGraphics() const { return !headless; }
    // The frame --screenshot takes: --at-frame, else the last of --frames, else 60.
    uint64_t ScreenshotFrame() const { return screenshotFrame.value_or(frames.value_or(60)); }

    // The exit code when parsing ends the run (help: 0, bad arguments: 2).
    std::optional<int> exitNow;
};

// Parses the command line; --help prints the usage and sets exitNow to 0, bad arguments print
// what is wrong and set it to 2.
AppOptions ParseCommandLine(int argc, const char* const* argv);

// The data folder: --data-dir, else $XDG_DATA_HOME/cranehouse, else ~/.local/share/cranehouse.
std::filesystem::path ResolveDataDir(const AppOptions& options);
// The assets folder: --assets, else $CRANEHOUSE_ASSETS, else ./assets next to the binary's
// source tree, else ./assets.
std::filesystem::path ResolveAssetsDir(const AppOptions& options, const char* argv0);

}  // namespace engine
