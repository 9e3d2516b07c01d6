// Instantiating the largest shipped level in the running game, as a level start does it
// (WorldManager::GenerateLevel: the copy of the template and the level's set-up), with the
// previous level already gone, and replacing one level by the next as a reload does; the first
// level start of a process with the next frame's catch-up (goal 1 ms); and the heap allocations
// (counted at malloc) of a Continue's level start, which asks for the level twice in its frame,
// against the same start building it twice as it did before (goal: half). Every template is
// built before anything is measured: the figures are instantiation, not loading.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/CountingAllocator.h"
#include "bench/support/Goals.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/GameManager.h"
#include "tests/game/e2e/InProcessProgram.h"
#include "tests/game/e2e/LevelSizes.h"
#include "tests/support/TempFolder.h"

// Under `valgrind --tool=callgrind --collect-atstart=no` the first level start's window alone
// is counted (instructions are steadier than time on a shared machine).
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define COUNT_WINDOW() CALLGRIND_TOGGLE_COLLECT
#else
#define COUNT_WINDOW()
#endif

namespace {

// The game on its first screen, with the largest level's index and size.
struct FirstScreen {
    FirstScreen() {
        if (!run.Ready() || !run.ReachFirstScreen()) return;
        worlds = game::GameManager::Instance()->WorldManager();
        largest = e2e::LargestLevel(*worlds);
        if (largest < 0) worlds = nullptr;
        if (worlds) blocks = e2e::BlockCount(*worlds->LevelTemplate(static_cast<size_t>(largest)));
        // Templates are built ahead over the first page's frames; building them is loading,
        // not a level start, so the measured frames begin once that is over.
        if (auto* assets = run.world->FindModule<engine::AssetDatabase>())
            run.RunUntil([assets] { return !assets->Prefetching(); }, 600);
    }
    // False, with the reason given to the benchmark, when there is nothing to measure.
    bool Ready(benchmark::State& state) const {
        if (!worlds) state.SkipWithError("the shipped game does not reach its first screen");
        return worlds != nullptr;
    }
    void Report(benchmark::State& state) const {
        state.counters["level"] = largest;
        state.counters["blocks"] = static_cast<double>(blocks);
    }

    enginetest::TempFolder folder;
    e2e::InProcessProgram run{folder.path, {"--frames", "1000000"}};
    game::WorldManager* worlds = nullptr;
    int largest = -1;
    size_t blocks = 0;
};

void BM_InstantiateLargestLevel(benchmark::State& state) {
    FirstScreen game;
    if (!game.Ready(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        if (game::Level* old = game.worlds->CurrentLevel())
            game.run.world->DestroyImmediate(&old->Owner());
        state.ResumeTiming();
        benchmark::DoNotOptimize(game.worlds->GenerateLevel(game.largest));
    }
    game.Report(state);
}
BENCHMARK(BM_InstantiateLargestLevel)->Unit(benchmark::kMicrosecond);

// The same in a process that has not yet built this level's shapes: the first start of it.
void BM_FirstInstantiateLargestLevel(benchmark::State& state) {
    std::unique_ptr<FirstScreen> game;
    for (auto _ : state) {
        state.PauseTiming();
        game.reset();
        game = std::make_unique<FirstScreen>();
        if (!game->Ready(state)) return;
        if (game::Level* old = game->worlds->CurrentLevel())
            game->run.world->DestroyImmediate(&old->Owner());
        state.ResumeTiming();
        benchmark::DoNotOptimize(game->worlds->GenerateLevel(game->largest));
    }
    if (game) game->Report(state);
}
BENCHMARK(BM_FirstInstantiateLargestLevel)->Iterations(20)->Unit(benchmark::kMicrosecond);

long ThreadPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The first level start of a process: the level built, then the frame that starts it; its heap
// allocations (counted at malloc) and the thread's page faults are reported beside the time.
void BM_FirstLevelStartWithNextFrame(benchmark::State& state) {
    std::unique_ptr<FirstScreen> game;
    std::vector<double> samples;
    uint64_t allocations = 0;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.reset();
        game = std::make_unique<FirstScreen>();
        if (!game->Ready(state)) return;
        if (game::Level* old = game->worlds->CurrentLevel())
            game->run.world->DestroyImmediate(&old->Owner());
        state.ResumeTiming();
        const uint64_t allocationsBefore = benchsupport::HeapAllocations();
        const long faultsBefore = ThreadPageFaults();
        const double start = ThreadSeconds();
        COUNT_WINDOW();
        benchmark::DoNotOptimize(game->worlds->GenerateLevel(game->largest));
        game->run.Frame();
        COUNT_WINDOW();
        samples.push_back(ThreadSeconds() - start);
        faults += ThreadPageFaults() - faultsBefore;
        allocations += benchsupport::HeapAllocations() - allocationsBefore;
    }
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    const double median = samples[samples.size() / 2] * 1e6;
    state.counters["median_us"] = median;
    state.counters["allocations"] = double(allocations) / double(samples.size());
    state.counters["page_faults"] = double(faults) / double(samples.size());
    benchsupport::Goal("first level start in a process, next frame included (median, thread CPU)",
                       median, 1000, "us");
}
BENCHMARK(BM_FirstLevelStartWithNextFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

// A Continue's level start: the next level asked for twice in one frame.
void BM_ContinueLevelStartAllocations(benchmark::State& state) {
    FirstScreen game;
    if (!game.Ready(state)) return;
    uint64_t now = 0, before = 0, starts = 0;
    for (auto _ : state) {
        const uint64_t a = benchsupport::HeapAllocations();
        game.worlds->GenerateLevel(game.largest);
        game.worlds->GenerateLevel(game.largest);  // kept: the same number in the same frame
        const uint64_t b = benchsupport::HeapAllocations();
        // As it was: each ask destroyed the level there was and built it again.
        for (int ask = 0; ask < 2; ++ask) {
            game.run.world->DestroyImmediate(&game.worlds->CurrentLevel()->Owner());
            game.worlds->GenerateLevel(game.largest);
        }
        const uint64_t c = benchsupport::HeapAllocations();
        now += b - a, before += c - b, ++starts;
        state.PauseTiming();
        game.run.Frame();  // a later frame: the next start builds afresh
        state.ResumeTiming();
    }
    const double perStart = double(now) / double(starts),
                 asBefore = double(before) / double(starts);
    state.counters["allocations"] = perStart;
    state.counters["allocations_built_twice"] = asBefore;
    benchsupport::Goal("heap allocations of a Continue's level start / building it twice",
                       perStart / asBefore, 0.5, "x");
}
BENCHMARK(BM_ContinueLevelStartAllocations)->Iterations(20)->Unit(benchmark::kMicrosecond);

// Two numbers in turn: a second ask for the same number in one frame keeps the level.
void BM_ReplaceLargestLevel(benchmark::State& state) {
    FirstScreen game;
    if (!game.Ready(state)) return;
    const int levels = static_cast<int>(game.worlds->Levels().size());
    const int numbers[2] = {game.largest, game.largest + levels};  // the same template
    int turn = 0;
    game.worlds->GenerateLevel(numbers[0]);
    for (auto _ : state) benchmark::DoNotOptimize(game.worlds->GenerateLevel(numbers[turn ^= 1]));
    game.Report(state);
}
BENCHMARK(BM_ReplaceLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN_WITH_GOALS();
