// The program as a process: cold start as a player starts it (no --frames, so frames are paced
// as in play) from the spawn to the end of the frame that draws the tap-to-start page (the
// trace's "frame_end" line of the frame that showed the page, which is written once that
// frame's pixels are drawn, read through a pipe; the program is then stopped), headless, offscreen and, when a display is there, in a window; and the peak
// resident memory of a run of self-play. The binary is
// build/game/cranehouse beside this one's folder, or $CRANEHOUSE_BINARY.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/Goals.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Binary() {
    if (const char* named = std::getenv("CRANEHOUSE_BINARY"); named && *named) return named;
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "game" /
           "cranehouse";
}

// Starts the binary with these arguments, its output to /dev/null; the pid, or -1.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<std::string> words = {Binary().string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// The frame number of a trace line.
std::optional<long long> FrameOf(std::string_view line) {
    constexpr std::string_view key = "\"frame\":";
    const size_t at = line.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    return std::atoll(std::string(line.substr(at + key.size(), 20)).c_str());
}

// Seconds from the spawn to the end of the frame that drew the tap-to-start page; nothing when
// the run ends without one.
std::optional<double> SecondsToFirstScreen(const std::string& mode) {
    enginetest::TempFolder folder;
    const fs::path pipe = folder.path / "trace.jsonl";
    if (mkfifo(pipe.c_str(), 0600) != 0) return std::nullopt;
    const Clock::time_point start = Clock::now();
    std::vector<std::string> args = {
        "--data-dir", folder.path.string(), "--trace", pipe.string(), "--ads", "off"};
    if (!mode.empty()) args.insert(args.begin(), mode);
    const pid_t pid = Spawn(args);
    if (pid < 0) return std::nullopt;
    std::optional<double> seconds;
    // Blocks until the program opens its trace, early in its start. A start that shows no
    // page within 20 s counts as failed rather than hanging the bench.
    const int in = open(pipe.c_str(), O_RDONLY);
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    std::string text;
    std::optional<long long> pageFrame;
    char chunk[4096];
    while (in >= 0 && !seconds && Clock::now() < deadline) {
        pollfd ready{in, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        const ssize_t got = read(in, chunk, sizeof chunk);
        if (got <= 0) break;  // the program ended
        text.append(chunk, size_t(got));
        for (size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1)) {
            const std::string_view line(text.data(), end);
            if (!pageFrame && line.find("\"page_shown\"") != std::string_view::npos &&
                line.find("\"TapToStart\"") != std::string_view::npos)
                pageFrame = FrameOf(line);
            if (pageFrame && line.find("\"frame_end\"") != std::string_view::npos &&
                FrameOf(line) == pageFrame) {
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
                break;
            }
        }
    }
    kill(pid, SIGKILL);  // it would play on: nothing more to measure
    if (in >= 0) close(in);
    int status = 0;
    waitpid(pid, &status, 0);
    return seconds;
}

void ColdStart(benchmark::State& state, const std::string& mode, const std::string& name,
               double goalMs) {
    if (!fs::exists(Binary())) {
        state.SkipWithError(("no program at " + Binary().string()).c_str());
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        const std::optional<double> seconds = SecondsToFirstScreen(mode);
        if (!seconds) {
            state.SkipWithError("the program ended without drawing the tap-to-start page");
            return;
        }
        samples.push_back(*seconds);
        state.SetIterationTime(*seconds);
    }
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2] * 1e3;
    state.counters["min_ms"] = samples.front() * 1e3;
    benchsupport::Goal("cold start to the drawn tap-to-start frame, " + name + " (median)",
                       samples[samples.size() / 2] * 1e3, goalMs, "ms");
}
void BM_ColdStartHeadless(benchmark::State& state) {
    ColdStart(state, "--headless", "headless", 40);
}
void BM_ColdStartOffscreen(benchmark::State& state) {
    ColdStart(state, "--offscreen", "offscreen", 150);
}
void BM_ColdStartWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under xvfb-run for the window figure");
        return;
    }
    // A window as a player gets one: not the offscreen driver the bench runner picks.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string kept = driver ? driver : "";
    unsetenv("SDL_VIDEODRIVER");
    ColdStart(state, "", "window", 200);
    if (driver) setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
}
BENCHMARK(BM_ColdStartHeadless)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartOffscreen)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartWindow)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// Peak resident memory of a run of self-play (all levels in turn, ads on), in MB.
void PeakMemory(benchmark::State& state, const std::string& mode, const std::string& frames) {
    if (!fs::exists(Binary())) {
        state.SkipWithError(("no program at " + Binary().string()).c_str());
        return;
    }
    double peakMb = 0;
    for (auto _ : state) {
        enginetest::TempFolder folder;
        const pid_t pid =
            Spawn({mode, "--autoplay", "--frames", frames, "--data-dir", folder.path.string()});
        int status = 0;
        rusage usage{};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the self-play run failed");
            return;
        }
        peakMb = std::max(peakMb, static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    state.counters["peak_rss_MB"] = peakMb;
}
void BM_PeakMemoryPlayingHeadless(benchmark::State& state) {
    PeakMemory(state, "--headless", "7200");
}
void BM_PeakMemoryPlayingOffscreen(benchmark::State& state) {
    PeakMemory(state, "--offscreen", "1800");
}
BENCHMARK(BM_PeakMemoryPlayingHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryPlayingOffscreen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN_WITH_GOALS();
