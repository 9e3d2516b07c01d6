#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Result.h"

namespace CLI {
class App;
}

namespace engine {

// Who the program is. The engine's own demo is the default; a game gives its own.
struct ProgramInfo {
    std::string name = "engine-demo";   // messages, the data folder and the log file carry it
    std::string title = "Engine demo";  // the window's title
    std::string about = "The engine's demo scene";  // the first line of --help
    std::string assetsVariable = "ENGINE_ASSETS";   // the environment variable naming the assets
};

struct AppOptions;

// The program's own command-line options beside the engine's: it adds them to the parser and
// reads what was parsed. The application keeps it, so the program finds its options there.
class OptionsExtension {
public:
    virtual ~OptionsExtension() = default;
    virtual void AddTo(CLI::App& parser) = 0;
    // After a successful parse, with the engine's options as read (a value may depend on the
    // window); a failure (its message printed after the program's name) ends the run with code 2.
    virtual Result<void> Read(const AppOptions& engineOptions) {
        (void)engineOptions;
        return {};
    }
};

// Everything the engine's part of the command line can say.
struct AppOptions {
    bool headless = false;           // no window, no GL; fixed 1/60 s frames
    bool offscreen = false;          // render without a display
    std::optional<uint64_t> frames;  // stop after this many frames
    bool dev = false;                // development run: the framework's editor logger writes
    std::string screenshot;
    std::optional<uint64_t> screenshotFrame;
    std::filesystem::path dataDir;
    std::optional<uint64_t> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    int msaa = 4;  // multisample anti-aliasing: samples per pixel, 0 for off
    std::filesystem::path trace;
    std::filesystem::path assetsDir;
    bool demo = false;  // the engine's demo scene instead of the program's set-up

    bool WantsGraphics() const { return !headless; }
    // Frames of a fixed 1/60 s, as fast as they run, rather than on the wall clock: runs repeat.
    bool FixedFrames() const { return headless || frames.has_value(); }
    // The frame --screenshot takes: --at-frame, else the last of --frames, else 60.
    uint64_t ScreenshotFrame() const { return screenshotFrame.value_or(frames.value_or(60)); }

    // The exit code when parsing ends the run (help: 0, bad arguments: 2).
    std::optional<int> exitNow;
};

// Parses the command line, the program's extension's options included; --help prints the
// usage and sets exitNow to 0, bad arguments print what is wrong and set it to 2.
AppOptions ParseCommandLine(int argc, const char* const* argv, const ProgramInfo& program = {},
                            OptionsExtension* extension = nullptr);

// Where a platform keeps an app's own files: the XDG folders on a Linux desktop; elsewhere
// (Android, Windows, macOS) the folder SDL_GetPrefPath gives, which is all the app may write.
enum class DataHome { Xdg, PrefPath };
#if defined(__linux__) && !defined(__ANDROID__)
inline constexpr DataHome kPlatformDataHome = DataHome::Xdg;
#else
inline constexpr DataHome kPlatformDataHome = DataHome::PrefPath;
#endif

// The data folder: --data-dir, else with Xdg $XDG_DATA_HOME/<name>, else ~/.local/share/<name>;
// with PrefPath SDL's preference folder for <name> (made if missing); else ./.<name>.
std::filesystem::path ResolveDataDir(const AppOptions& options, const ProgramInfo& program = {},
                                     DataHome home = kPlatformDataHome);
// The assets folder: --assets, else the program's assets variable, else ./assets next to the
// binary's source tree, else ./assets.
std::filesystem::path ResolveAssetsDir(const AppOptions& options, const char* argv0,
                                       const ProgramInfo& program = {});

}  // namespace engine
