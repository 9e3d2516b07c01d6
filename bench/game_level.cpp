// Instantiating the largest shipped level in the running game, as a level start does it
// (WorldManager::GenerateLevel: the copy of the template and the level's set-up), with the
// previous level already gone, and replacing one level by the next as a reload does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/core/GameManager.h"
#include "tests/game/e2e/InProcessProgram.h"
#include "tests/game/e2e/LevelSizes.h"
#include "tests/support/TempFolder.h"

namespace {

// The game on its first screen, with the largest level's index and size.
struct FirstScreen {
    FirstScreen() {
        if (!run.Ready() || !run.ReachFirstScreen()) return;
        worlds = game::GameManager::Instance()->WorldManager();
        largest = e2e::LargestLevel(*worlds);
        if (largest < 0) worlds = nullptr;
        if (worlds) blocks = e2e::BlockCount(*worlds->Levels()[static_cast<size_t>(largest)]);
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

BENCHMARK_MAIN();
