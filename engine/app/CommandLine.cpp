// With the program's options file, the only translation unit that sees CLI11: a heavy header.
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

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

AppOptions ParseCommandLine(int argc, const char* const* argv, const ProgramInfo& program,
                            OptionsExtension* extension) {
    AppOptions o;
    CLI::App app{program.about};
    app.set_help_flag("-h,--help", "Print this help and exit");
    uint64_t frames = 0, seed = 0, atFrame = 0;
    std::string window;
    app.add_flag("--headless", o.headless,
                 "Run without a window or GL, at a fixed 1/60 s per frame");
    app.add_flag("--offscreen", o.offscreen, "Render without a display (offscreen GL)");
    auto* framesOpt =
        app.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    app.add_flag("--dev", o.dev, "Development run: framework diagnostics go to the log");
    app.add_option("--screenshot", o.screenshot, "Write a frame as PNG to FILE and exit");
    auto* atFrameOpt =
        app.add_option("--at-frame", atFrame,
                       "The frame --screenshot takes (default: the last of --frames, else 60)");
    app.add_option("--data-dir", o.dataDir, "Folder for saves, logs and analytics");
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the shared random generator");
    app.add_option("--window", window, "Window size WxH (default 540x960)");
    app.add_option("--msaa", o.msaa,
                   "Multisample anti-aliasing: 0 (off), 2, 4 (default) or 8 samples per pixel")
        ->check(CLI::IsMember({0, 2, 4, 8}));
    app.add_option("--trace", o.trace, "Write one JSON line per notable event to FILE");
    app.add_option("--assets", o.assetsDir, "The assets folder or packed archive");
    app.add_flag("--demo", o.demo, "Show the engine's demo scene instead of the program's");
    if (extension) extension->AddTo(app);
    const std::string& name = program.name;
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        o.exitNow = 0;
        return o;
    } catch (const CLI::ParseError& e) {
        std::cerr << name << ": " << e.what() << "\n(see " << name << " --help)\n";
        o.exitNow = 2;
        return o;
    }
    if (*framesOpt) o.frames = frames;
    if (*seedOpt) o.seed = seed;
    if (*atFrameOpt) o.screenshotFrame = atFrame;
    if (o.headless && !o.screenshot.empty()) {
        std::cerr << name
                  << ": --screenshot needs graphics; use --offscreen instead of --headless\n";
        o.exitNow = 2;
    }
    if (!window.empty() && !ParseSize(window, o.windowWidth, o.windowHeight)) {
        std::cerr << name << ": --window takes WxH between 64 and 8192, as in 540x960; got '"
                  << window << "'\n";
        o.exitNow = 2;
    }
    if (extension) {
        if (Result<void> read = extension->Read(); !read) {
            std::cerr << name << ": " << read.ErrorMessage() << "\n";
            o.exitNow = 2;
        }
    }
    return o;
}

std::filesystem::path ResolveDataDir(const AppOptions& options, const ProgramInfo& program,
                                     DataHome home) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (home == DataHome::Xdg) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            return std::filesystem::path(xdg) / program.name;
        if (const char* user = std::getenv("HOME"); user && *user)
            return std::filesystem::path(user) / ".local" / "share" / program.name;
    } else if (char* pref = SDL_GetPrefPath("", program.name.c_str())) {
        std::filesystem::path dir(pref);
        SDL_free(pref);
        return dir.parent_path();  // SDL ends the path with a separator
    }
    return std::filesystem::current_path() / ("." + program.name);
}

std::filesystem::path ResolveAssetsDir(const AppOptions& options, const char* argv0,
                                       const ProgramInfo& program) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    if (const char* env = std::getenv(program.assetsVariable.c_str()); env && *env) return env;
    std::error_code ec;
    // The build folder sits inside the source tree: look upwards from the binary.
    auto dir = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path();
    for (int i = 0; i < 4 && !dir.empty(); ++i, dir = dir.parent_path())
        if (std::filesystem::is_directory(dir / "assets" / "scenes", ec)) return dir / "assets";
    return std::filesystem::current_path() / "assets";
}

}  // namespace engine
