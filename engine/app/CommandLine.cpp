// With the program's options file, the only translation unit that sees CLI11: a heavy header.
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "engine/app/AppOptions.h"
#include "engine/app/OptionValues.h"

namespace engine {

namespace {
// Over 190 days of frames at 60 a second: a longer run is a typing slip.
constexpr uint64_t kMostFrames = 1'000'000'000;
// Both ends are inclusive: 64 and 8192 pass, 63 and 8193 are refused. The upper one also keeps the
// casts of a side to int in range.
constexpr uint64_t kLeastWindowSide = 64, kMostWindowSide = 8192;

// A value CLI11 took as text, checked here, so every message names the flag and the value.
struct Checked {
    explicit Checked(const char* name) : flag(name) {}
    const char* flag;
    std::string text;
    // Points into the CLI::App that made the option, so it is good only while that App lives.
    CLI::Option* option = nullptr;
};
}  // namespace

// Works in two stages: CLI11 fills the plain fields and collects some values as text, then the
// checks below turn that text into numbers. The outcome is told through exitNow: 0 after --help, 2
// after a bad argument, left alone here otherwise. On a failure the other fields may be half
// filled, so look at exitNow before using them.
AppOptions ParseCommandLine(int argc, const char* const* argv, const ProgramInfo& program,
                            OptionsExtension* extension) {
    AppOptions o;
    CLI::App app{program.about};
    app.set_help_flag("-h,--help", "Print this help and exit");
    // CLI11 writes into the text members by reference during parse, so these objects must stay in
    // place until it is done.
    Checked frames{"--frames"}, seed{"--seed"}, atFrame{"--at-frame"}, window{"--window"};
    app.add_flag("--headless", o.headless,
                 "Run without a window or GL, at a fixed 1/60 s per frame");
    app.add_flag("--offscreen", o.offscreen, "Render without a display (offscreen GL)");
    frames.option = app.add_option(frames.flag, frames.text, "Stop after N frames");
    app.add_flag("--dev", o.dev, "Development run: framework diagnostics go to the log");
    app.add_option("--screenshot", o.screenshot, "Write a frame as PNG to FILE and exit");
    atFrame.option =
        app.add_option(atFrame.flag, atFrame.text,
                       "The frame --screenshot takes (default: the last of --frames, else 60)");
    app.add_option("--data-dir", o.dataDir, "Folder for saves, logs and analytics");
    seed.option = app.add_option(seed.flag, seed.text, "Seed of the shared random generator");
    window.option = app.add_option(window.flag, window.text, "Window size WxH (default 540x960)");
    // CLI11 itself checks this one: --msaa 3 throws from parse and ends in the ParseError branch.
    app.add_option("--msaa", o.msaa,
                   "Multisample anti-aliasing: 0 (off), 2, 4 (default) or 8 samples per pixel")
        ->check(CLI::IsMember({0, 2, 4, 8}));
    app.add_option("--trace", o.trace, "Write one JSON line per notable event to FILE");
    app.add_option("--assets", o.assetsDir, "The assets folder or packed archive");
    app.add_flag("--demo", o.demo, "Show the engine's demo scene instead of the program's");
    // The program's options have to be known before parse, or CLI11 would refuse them as
    // unexpected arguments. Their values are picked up later, by Read.
    if (extension) extension->AddTo(app);
    const std::string& name = program.name;
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is itself a kind of ParseError, so its handler must come first; in the other
        // order --help would end with code 2.
        std::cout << app.help();
        o.exitNow = 0;
        return o;
    } catch (const CLI::ParseError& e) {
        std::cerr << name << ": " << e.what() << "\n(see " << name << " --help)\n";
        o.exitNow = 2;
        return o;
    }
    // Records the failure without leaving the function, so the remaining checks still run and one
    // start can report several bad values.
    auto fail = [&](const std::string& message) {
        std::cerr << name << ": " << message << "\n";
        o.exitNow = 2;
    };
    auto number = [&](const Checked& value, uint64_t least, uint64_t most,
                      std::optional<uint64_t>& into) {
        // An option that was not given leaves its target untouched, which keeps "--seed 0"
        // distinct from no --seed.
        if (!*value.option) return;
        if (auto read = ParseWholeNumber(value.flag, value.text, least, most))
            into = read.Value();
        else
            fail(read.ErrorMessage());
    };
    number(frames, 1, kMostFrames, o.frames);
    number(atFrame, 1, kMostFrames, o.screenshotFrame);
    // The whole 64-bit range is allowed, so only text that is not digits, is too long or overflows
    // is refused, such as 18446744073709551616.
    number(seed, 0, UINT64_MAX, o.seed);
    if (*window.option) {
        if (auto size = ParseNumberPair(window.flag, window.text, "xX", "WxH (as in 540x960)",
                                        kLeastWindowSide, kMostWindowSide)) {
            o.windowWidth = static_cast<int>(size->first);
            o.windowHeight = static_cast<int>(size->second);
        } else {
            fail(size.ErrorMessage());
        }
    }
    // Only headless is tested: adding --offscreen next to --headless does not lift the refusal.
    if (o.headless && !o.screenshot.empty())
        fail("--screenshot needs graphics; use --offscreen instead of --headless");
    // Runs last, so the extension sees the engine's options already read, and runs even when a
    // check above has failed.
    if (extension) {
        if (Result<void> read = extension->Read(o); !read) fail(read.ErrorMessage());
    }
    return o;
}

// The first source that gives an answer wins: --data-dir as it stands, then the platform's place,
// then a hidden folder in the working directory. For a program named "demo" under Xdg,
// XDG_DATA_HOME=/x gives /x/demo; without it HOME=/home/u gives /home/u/.local/share/demo; with
// neither, SDL is not asked and the result is .demo in the working directory. Nothing is created
// on the Xdg path.
std::filesystem::path ResolveDataDir(const AppOptions& options, const ProgramInfo& program,
                                     DataHome home) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (home == DataHome::Xdg) {
        // A variable that is set but empty counts as unset; otherwise the result would be a path
        // relative to the working directory.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            return std::filesystem::path(xdg) / program.name;
        if (const char* user = std::getenv("HOME"); user && *user)
            return std::filesystem::path(user) / ".local" / "share" / program.name;
    } else if (char* pref = SDL_GetPrefPath("", program.name.c_str())) {
        // SDL hands over ownership of the string, so it is copied into the path before it is
        // freed.
        std::filesystem::path dir(pref);
        SDL_free(pref);
        return dir.parent_path();  // SDL ends the path with a separator
    }
    return std::filesystem::current_path() / ("." + program.name);
}

// An explicit option beats the environment variable, which beats the search. Neither of the first
// two is checked for existence, nor is the final fallback.
std::filesystem::path ResolveAssetsDir(const AppOptions& options, const char* argv0,
                                       const ProgramInfo& program) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    if (const char* env = std::getenv(program.assetsVariable.c_str()); env && *env) return env;
    std::error_code ec;
    // The build folder sits inside the source tree: look upwards from the binary.
    auto dir = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path();
    // Tries the binary's folder and three above it: /src/build/bin/app looks in /src/build/bin,
    // /src/build, /src and /. Asking for assets/scenes passes over an unrelated folder that is
    // merely called assets. Errors go to ec and count as not found.
    for (int i = 0; i < 4 && !dir.empty(); ++i, dir = dir.parent_path())
        if (std::filesystem::is_directory(dir / "assets" / "scenes", ec)) return dir / "assets";
    return std::filesystem::current_path() / "assets";
}

}  // namespace engine
