// Self-play of the largest shipped level, headless, as --autoplay plays it: CPU time of each
// frame of play by the number of blocks already placed (0-19, 20-39, 40-59, 60 and more), and
// heap allocations per frame counted at malloc for the whole process once play is under way.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/Goals.h"
#include "game/core/BuildBlock.h"
#include "game/core/GameManager.h"
#include "tests/game/e2e/InProcessProgram.h"
#include "tests/game/e2e/LevelSizes.h"
#include "tests/support/TempFolder.h"

namespace {

using game::Enums::GameStateType;

constexpr int kWarmUpFrames = 60;  // the first block's fetch and swing-in
constexpr double kFrameGoalMicroseconds = 250;
constexpr int kBucketBlocks = 20;

// Blocks thrown so far in the level.
int PlacedBlocks(engine::World& world) {
    std::vector<game::BuildBlock*> blocks;
    world.FindComponents(blocks);
    return int(std::count_if(blocks.begin(), blocks.end(),
                             [](const game::BuildBlock* b) { return b->IsThrowedBlock(); }));
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool InPlay() {
    const game::GameManager* game = game::GameManager::Instance();
    return game && game->CurrentGameState() == GameStateType::Gameplay;
}

// The index of the largest level, from a launch up to the first screen.
int FindLargestLevel(size_t& blocks) {
    enginetest::TempFolder folder;
    e2e::InProcessProgram probe(folder.path, {"--frames", "600"});
    if (!probe.Ready() || !probe.ReachFirstScreen()) return -1;
    game::WorldManager* worlds = game::GameManager::Instance()->WorldManager();
    const int largest = e2e::LargestLevel(*worlds);
    if (largest >= 0) blocks = e2e::BlockCount(*worlds->Levels()[static_cast<size_t>(largest)]);
    return largest;
}

// Launches the stand-in on the level and plays past the warm-up; nullptr when play does not
// begin.
std::unique_ptr<e2e::InProcessProgram> StartPlay(const enginetest::TempFolder& folder, int level) {
    std::error_code ignored;
    std::filesystem::remove_all(folder.path, ignored);
    std::filesystem::create_directories(folder.path, ignored);
    auto run = std::make_unique<e2e::InProcessProgram>(
        folder.path,
        std::vector<std::string>{"--autoplay", "--level", std::to_string(level), "--ads", "off",
                                 "--seed", "7", "--frames", "1000000"});
    if (!run->Ready() || !run->RunUntil(InPlay, 1200)) return nullptr;
    for (int i = 0; i < kWarmUpFrames; ++i) run->Frame();
    return run;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    const size_t at = static_cast<size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

void BM_SelfPlayFrameOnLargestLevel(benchmark::State& state) {
    size_t blocks = 0;
    const int level = FindLargestLevel(blocks);
    if (level < 0) {
        state.SkipWithError("the shipped game does not reach its first screen");
        return;
    }
    enginetest::TempFolder folder;
    std::unique_ptr<e2e::InProcessProgram> run = StartPlay(folder, level);
    if (!run) {
        state.SkipWithError("play does not begin");
        return;
    }
    std::vector<double> seconds;
    std::vector<double> allocations;
    std::vector<std::vector<double>> byHeight(4);
    int placed = 0;
    seconds.reserve(static_cast<size_t>(state.max_iterations));
    allocations.reserve(static_cast<size_t>(state.max_iterations));
    int plays = 1;
    for (auto _ : state) {
        // Won or lost: the same level again, outside the measured frame.
        if (!InPlay()) {
            run.reset();
            run = StartPlay(folder, level);
            ++plays;
            if (!run) {
                state.SkipWithError("play does not begin again");
                return;
            }
        }
        const uint64_t allocationsBefore = benchsupport::HeapAllocations();
        const double start = ThreadSeconds();
        run->world->Step(e2e::InProcessProgram::kFrame);
        const double spent = ThreadSeconds() - start;
        byHeight[size_t(std::min(placed / kBucketBlocks, 3))].push_back(spent);
        if (seconds.size() % 30 == 0) placed = PlacedBlocks(*run->world);
        allocations.push_back(
            static_cast<double>(benchsupport::HeapAllocations() - allocationsBefore));
        seconds.push_back(spent);
        state.SetIterationTime(spent);
    }
    const double frames = static_cast<double>(allocations.size());
    double total = 0, withAny = 0;
    for (double a : allocations) total += a, withAny += a > 0;
    state.counters["level"] = level;
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["plays"] = plays;
    state.counters["median_us"] = Percentile(seconds, 0.5) * 1e6;
    state.counters["p90_us"] = Percentile(seconds, 0.9) * 1e6;
    state.counters["max_us"] = Percentile(seconds, 1.0) * 1e6;
    state.counters["allocs_per_frame"] = frames > 0 ? total / frames : 0;
    state.counters["median_allocs"] = Percentile(allocations, 0.5);
    state.counters["max_allocs"] = Percentile(allocations, 1.0);
    state.counters["frames_allocating_pct"] = frames > 0 ? 100 * withAny / frames : 0;
    for (size_t b = 0; b < byHeight.size(); ++b) {
        const std::string range = std::to_string(b * kBucketBlocks) +
                                  (b == 3 ? "+" : "-" + std::to_string(b * kBucketBlocks + 19));
        if (byHeight[b].empty()) {
            std::printf("self-play: no frames with %s blocks placed (the level has %zu)\n",
                        range.c_str(), blocks);
            continue;
        }
        benchsupport::Goal("self-play median frame, " + range + " blocks placed (level of " +
                               std::to_string(blocks) + ")",
                           Percentile(byHeight[b], 0.5) * 1e6, kFrameGoalMicroseconds, "us");
    }
    benchsupport::Goal("self-play heap allocations per frame (at malloc, whole process)",
                       frames > 0 ? total / frames : 0, 0, "");
}
// About three plays of the largest level, frame by frame.
BENCHMARK(BM_SelfPlayFrameOnLargestLevel)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN_WITH_GOALS();
