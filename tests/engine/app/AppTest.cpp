/*
 * Checks the command line, the choice of data folder and whole runs from start to exit code. The
 * option tests go through Parse to ParseCommandLine and judge by the returned options and the
 * captured output. The run tests hand RunApplication an argument list and an AppEntry, whose setup
 * may load a scene or start routines, then look at the exit code, stderr and the files left in the
 * fixture's folder. Environment variables and the pending stop signal belong to the whole process,
 * so tests that change them set them again afterwards or use a process of their own.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/app/Application.h"
#include "engine/app/StopSignals.h"
#include "engine/core/Trace.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// A program's own options as an extension registers them: a word, checked once parsed.
struct ColourOptions final : OptionsExtension {
    std::string colour = "red";
    void AddTo(CLI::App& parser) override { parser.add_option("--colour", colour, "The colour"); }
    // Called once the flags are parsed, with the engine's own options, which are not needed here.
    // A failure's text reaches stderr behind the program name, and the run ends with code 2.
    Result<void> Read(const AppOptions&) override {
        if (colour == "red" || colour == "blue") return {};
        return Result<void>::Fail("--colour takes red or blue; got '" + colour + "'");
    }
};

const ProgramInfo kProgram{.name = "houses", .title = "Houses", .about = "Houses - a test"};

// args is a copy, so the program name can go in front as argv[0], where a command line carries it.
// Without an extension only the engine's own flags are known.
AppOptions Parse(std::vector<const char*> args, OptionsExtension* extension = nullptr) {
    args.insert(args.begin(), "houses");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), kProgram, extension);
}

TEST(CommandLine, ReadsEveryKindOfOption) {
    ColourOptions colour;
    AppOptions o = Parse({"--headless", "--frames", "120", "--seed", "7", "--window", "720x1280",
                          "--colour", "blue", "--data-dir", "/tmp/x", "--msaa", "0"},
                         &colour);
    ASSERT_FALSE(o.exitNow);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_EQ(colour.colour, "blue");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    // A given 0 must be kept and not taken as unset: without the flag the value is 4.
    EXPECT_EQ(o.msaa, 0);
    EXPECT_EQ(Parse({}).msaa, 4);
}

TEST(CommandLine, BadArgumentsEndTheRunWithCodeTwo) {
    testing::internal::CaptureStderr();
    for (auto args : std::vector<std::vector<const char*>>{{"--frames", "0"},
                                                           {"--window", "big"},
                                                           {"--window", "10x10"},
                                                           {"--msaa", "3"},
                                                           {"--colour", "green"},
                                                           {"--no-such-flag"}}) {
        ColourOptions colour;
        EXPECT_EQ(Parse(args, &colour).exitNow, 2) << args[0];
    }
    // Without the program's extension its flags are unknown to the engine.
    EXPECT_EQ(Parse({"--colour", "blue"}).exitNow, 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("houses: --window takes WxH"), std::string::npos) << err;
    EXPECT_NE(err.find("houses: --colour takes red or blue; got 'green'"), std::string::npos)
        << err;
    testing::internal::CaptureStdout();
    ColourOptions colour;
    EXPECT_EQ(Parse({"--help"}, &colour).exitNow, 0);
    const std::string help = testing::internal::GetCapturedStdout();
    for (const char* part : {"Houses - a test", "--screenshot", "--colour"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

// Each bad value ends the run with code 2 and one message naming the flag and the value.
TEST(CommandLine, NumbersAndSizesAreCheckedWholeWithTheFlagAndTheValueNamed) {
    // Declared before the table, which keeps a bare pointer to its characters. A value this long
    // must be cut in the message, with its length told instead, to stay under the 200 characters
    // checked below.
    const std::string nines(5000, '9');
    // A number must be plain decimal digits from end to end: a minus sign, an exponent, a hex
    // prefix, a leading space or trailing letters are refused. 18446744073709551616 is one more
    // than a 64-bit seed can hold and must fail rather than wrap to 0.
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--frames", "99999999999999999999999"},
         "--frames takes a whole number from 1 to 1000000000; got '99999999999999999999999'"},
        {{"--frames", "0"}, "--frames takes a whole number from 1 to 1000000000; got '0'"},
        {{"--frames", "-5"}, "--frames takes a whole number from 1 to 1000000000; got '-5'"},
        {{"--frames", "12abc"}, "got '12abc'"},
        {{"--frames", "1e3"}, "got '1e3'"},
        {{"--frames", " 7"}, "got ' 7'"},
        {{"--at-frame", "0"}, "--at-frame takes a whole number from 1 to 1000000000; got '0'"},
        {{"--at-frame", "1000000001"}, "--at-frame takes a whole number"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 18446744073709551615; got '-1'"},
        {{"--seed", "18446744073709551616"}, "--seed takes a whole number"},
        {{"--seed", "0x10"}, "got '0x10'"},
        {{"--window", "540x960x3"},
         "--window takes WxH (as in 540x960), each from 64 to 8192; got '540x960x3'"},
        {{"--window", "0x0"}, "--window takes WxH (as in 540x960), each from 64 to 8192"},
        {{"--window", "-540x960"}, "got '-540x960'"},
        {{"--window", "540x"}, "got '540x'"},
        {{"--window", "99999x960"}, "got '99999x960'"},
        {{"--frames", nines.c_str()}, "...' (5000 characters)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + std::string(" ") + c.args[1]);
        testing::internal::CaptureStderr();
        const AppOptions o = Parse(c.args);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(o.exitNow, 2);
        EXPECT_NE(err.find(std::string("houses: ") + c.args[0]), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_LT(err.size(), 200u) << "one readable line";
    }
    // Both ends of a range are allowed, the size may be written with a capital X, and 007 is read
    // as decimal 7.
    const AppOptions edges = Parse({"--frames", "1000000000", "--seed", "18446744073709551615",
                                    "--window", "64X8192", "--at-frame", "007"});
    ASSERT_FALSE(edges.exitNow);
    EXPECT_EQ(edges.frames, 1000000000u);
    EXPECT_EQ(edges.seed, UINT64_MAX);
    EXPECT_EQ(edges.windowWidth, 64);
    EXPECT_EQ(edges.windowHeight, 8192);
    EXPECT_EQ(edges.screenshotFrame, 7u);
}

TEST(CommandLine, TheDataFolderIsNamedAfterTheProgram) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied, because setenv may invalidate the text getenv pointed to. After that xdg serves only
    // to tell unset from empty when the variable is put back.
    const std::string saved = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/tmp/data-home", 1);
    EXPECT_EQ(ResolveDataDir(AppOptions{}, kProgram), "/tmp/data-home/houses");
    AppOptions given;
    given.dataDir = "/tmp/given";
    // A folder given in the options is taken as it stands: no program name is added, and the kind
    // of data home makes no difference.
    EXPECT_EQ(ResolveDataDir(given, kProgram), "/tmp/given");
    EXPECT_EQ(ResolveDataDir(given, kProgram, DataHome::PrefPath), "/tmp/given");

    // Where there is no XDG, SDL's preference folder; on this machine SDL puts it under
    // $XDG_DATA_HOME too, so the test can keep it in a folder of its own.
    enginetest::TempFolder prefs;
    setenv("XDG_DATA_HOME", prefs.path.c_str(), 1);
    // SDL_GetPrefPath makes the folder and ends its path with a separator. The folder must be
    // there afterwards but the separator must not, or the comparison with a plain path fails.
    const std::filesystem::path pref = ResolveDataDir(AppOptions{}, kProgram, DataHome::PrefPath);
    EXPECT_EQ(pref, prefs.path / "houses") << "no trailing separator";
    EXPECT_TRUE(std::filesystem::is_directory(pref));
    if (xdg)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

class Run : public testing::Test {
protected:
    // Unique per process: ctest runs tests side by side.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("cranehouse-app-test-" + std::to_string(::getpid()));
    std::filesystem::path trace = dir / "trace.jsonl";
    void SetUp() override {
        // The tests of one process share this folder, so an earlier test's trace and log are
        // cleared first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // Runs headless for at most 30 frames unless extra says otherwise, and returns the exit code.
    // argv points into the strings of args, so extra must be added first: growing the vector later
    // could move them.
    int Start(const AppEntry& entry, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"cranehouse", "--headless", "--frames", "30",
                                         "--data-dir", dir.string(), "--trace",  trace.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (auto& a : args) argv.push_back(a.c_str());
        return RunApplication(static_cast<int>(argv.size()), argv.data(), entry);
    }
    std::vector<std::string> TraceLines() {
        std::ifstream in(trace);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(Run, TracesSceneLoadsAndTheExit) {
    AppEntry entry;
    entry.program = kProgram;
    entry.setup = [](World& world, Application&) -> Result<void> {
        world.LoadScene(std::make_unique<Scene>("InitScene"));
        return {};
    };
    EXPECT_EQ(Start(entry), 0);
    // Thirty frames leave only three lines: the scene load, a single frame_end for frame 1, not
    // shown because the run is headless, and the exit.
    EXPECT_EQ(TraceLines(),
              (std::vector<std::string>{R"({"frame":1,"event":"scene_loaded","scene":"InitScene"})",
                                        R"({"frame":1,"event":"frame_end","shown":false})",
                                        R"({"frame":30,"event":"exit","code":0,"frames":30})"}));
    // Named after the entry's program, not after argv[0], which is cranehouse.
    EXPECT_TRUE(std::filesystem::exists(dir / "houses.log"));
}

TEST_F(Run, AFailedSetupOrARequestedFailureGivesCodeOne) {
    AppEntry broken;
    broken.setup = [](World&, Application&) -> Result<void> {
        return Result<void>::Fail("assets/scenes/InitScene.json: missing");
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(Start(broken), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("InitScene.json: missing"),
              std::string::npos);

    AppEntry quitting;
    quitting.setup = [](World& world, Application& app) -> Result<void> {
        // app is handed over as a parameter, not captured. A coroutine keeps its parameters in its
        // own frame, but captures stay in the lambda object, a temporary that is gone once this
        // statement ends.
        world.Routines().Start([](Application& a) -> Routine {
            co_await WaitFrame{};
            a.RequestQuit(1);
        }(app));
        return {};
    };
    EXPECT_EQ(Start(quitting), 1);
    EXPECT_NE(TraceLines().back().find(R"("frames":1)"), std::string::npos);
}

// The codes follow the shell's custom of 128 plus the signal number: SIGTERM 15 gives 143, SIGINT
// 2 gives 130, SIGHUP 1 gives 129. The runs share a process, so a signal left pending by one must
// not stop the next.
TEST_F(Run, StopSignalsEndAnEndlessRunWithTheirExitCodeAndAnExitLine) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case c :
         {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}, Case{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(c.name);
        AppEntry entry;
        bool endedWithTheWorld = false;
        entry.setup = [&c, &endedWithTheWorld](World& world, Application&) -> Result<void> {
            world.Routines().Start([](int signal) -> Routine {
                // Five waits before the signal make the frame number in the exit line predictable.
                for (int i = 0; i < 5; ++i) co_await WaitFrame{};
                std::raise(signal);
            }(c.signal));
            struct Flag {
                bool& set;
                ~Flag() { set = true; }
            };
            auto flag = std::make_shared<Flag>(Flag{endedWithTheWorld});
            world.Routines().Start([](std::shared_ptr<Flag>) -> Routine {
                for (;;) co_await WaitFrame{};
            }(flag));
            return {};
        };
        // Start is not used because it passes --frames 30; without a frame count it is the signal
        // that ends this run.
        std::vector<std::string> args = {"cranehouse", "--headless", "--data-dir",
                                         dir.string(), "--trace",    trace.string()};
        std::vector<const char*> argv;
        for (auto& a : args) argv.push_back(a.c_str());
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunApplication(static_cast<int>(argv.size()), argv.data(), entry),
                  128 + c.signal);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(std::string(c.name) + ": stopping"),
                  std::string::npos);
        // Doubled braces are fmt's way to write a literal one; the single pairs take the code and
        // the signal's name.
        EXPECT_EQ(TraceLines().back(),
                  fmt::format(R"({{"frame":5,"event":"exit","code":{},"frames":5,"signal":"{}"}})",
                              128 + c.signal, c.name));
        EXPECT_TRUE(endedWithTheWorld) << "the world ends as at a normal exit";
    }
    EXPECT_EQ(StopSignals::Pending(), SIGHUP) << "until the next run";
    StopSignals::Clear();
}

}  // namespace

namespace {

TEST_F(Run, OffscreenScreenshotWritesThatFrameAndEnds) {
    const auto png = dir / "shot.png";
    // No --frames here: the screenshot at frame 3 is what ends the run, as the last check shows.
    std::vector<std::string> args = {"cranehouse",  "--offscreen",  "--demo",     "--window",
                                     "180x320",     "--screenshot", png.string(), "--at-frame",
                                     "3",           "--data-dir",   dir.string(), "--trace",
                                     trace.string()};
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    ASSERT_EQ(RunApplication(static_cast<int>(argv.size()), argv.data(), AppEntry{}), 0);
    std::ifstream in(png, std::ios::binary);
    // Zeroed, so a missing or short file fails the comparison instead of leaving it to stray
    // bytes.
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the step of one.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_NE(TraceLines().back().find(R"("frames":3)"), std::string::npos);
}

TEST_F(Run, AWindowThatCannotOpenEndsWithAClearMessage) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    // Neither --headless nor --offscreen is given, so a window has to be opened, through a driver
    // SDL does not know.
    std::vector<std::string> args = {"cranehouse", "--frames", "2", "--data-dir", dir.string()};
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    const int code = RunApplication(static_cast<int>(argv.size()), argv.data(), AppEntry{});
    const std::string err = testing::internal::GetCapturedStderr();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("--offscreen"), std::string::npos) << err;
}

// The context opens when the first frame needs it, after the setup: a driver that cannot give
// one still ends the run with the message and code 1, and the trace's exit line says why. A
// process of its own, so that the GL vendor libraries are looked for afresh with none to find.
TEST_F(Run, AContextThatCannotOpenLaterEndsWithTheSameMessageAndCodeOne) {
    // The threadsafe style starts the test program again for the child instead of only forking.
    // The child has another process id and so another folder than the parent's fixture, which is
    // why its trace line travels through stderr.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto runWithoutDriver = [this] {
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl-vendor.json", 1);
        std::vector<std::string> args = {"cranehouse", "--offscreen", "--demo",
                                         "--frames",   "30",          "--data-dir",
                                         dir.string(), "--trace",     trace.string()};
        std::vector<const char*> argv;
        for (auto& a : args) argv.push_back(a.c_str());
        const int code = RunApplication(static_cast<int>(argv.size()), argv.data(), AppEntry{});
        // The run's folder is this process's own: its trace is told here.
        std::cerr << "trace's last line: " << TraceLines().back() << "\n";
        // EXPECT_EXIT needs the statement to end the process; this turns the run's code into the
        // exit status it checks.
        std::exit(code);
    };
    // The pattern is matched against the child's stderr: first the message with its advice, then
    // the trace line, whose reason must repeat the start of the message.
    EXPECT_EXIT(runWithoutDriver(), testing::ExitedWithCode(1),
                "no offscreen OpenGL ES 3 context: .*run with --offscreen to render without a "
                "display.*trace's last line: .*\"code\":1,\"reason\":\"no offscreen OpenGL ES 3");
}

}  // namespace
