// Self-play, headless, as --autoplay plays it, of a 63-block fixture level (three houses of four
// storeys, templates/bench/TallTerrace) and of the largest shipped level: CPU time of each frame
// of play by the number of blocks already placed (0-19, 20-39, 40-59, 60 and more), the share
// of dynamic bodies awake then, and heap allocations per frame of steady play (from a block's
// landing to the next block's coming, the frame that ends the level apart) counted at malloc for
// the whole process, beside the allocations of the other kinds of frame.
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

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "bench/support/CountingAllocator.h"
#include "bench/support/Goals.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/BuildBlock.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/WorldManager.h"
#include "tests/game/e2e/InProcessProgram.h"
#include "tests/game/e2e/LevelSizes.h"
#include "tests/support/TempFolder.h"

namespace {

using game::Enums::GameStateType;

constexpr int kWarmUpFrames = 60;  // the first block's fetch and swing-in
constexpr double kFrameGoalMicroseconds = 250;
constexpr int kBucketBlocks = 20;
constexpr const char* kTallLevel = "templates/bench/TallTerrace";

// Blocks in the world: placed, on the crane, in flight.
size_t BlockCount(engine::World& world) {
    std::vector<game::BuildBlock*> blocks;
    world.FindComponents(blocks);
    return blocks.size();
}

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

// Dynamic bodies, and how many of them are awake.
std::pair<int, int> AwakeBodies(engine::World& world) {
    std::vector<engine::Rigidbody*> bodies;
    world.FindComponents(bodies);
    engine::Physics* physics = world.FindModule<engine::Physics>();
    int dynamic = 0, awake = 0;
    for (engine::Rigidbody* body : bodies) {
        const engine::BodyHandle handle = physics ? physics->HandleOf(*body) : engine::BodyHandle{};
        if (!physics || physics->Bodies().Type(handle) != engine::BodyType::Dynamic) continue;
        ++dynamic;
        awake += !physics->Bodies().IsSleeping(handle);
    }
    return {dynamic, awake};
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
    if (largest >= 0)
        blocks = e2e::BlockCount(*worlds->LevelTemplate(static_cast<size_t>(largest)));
    return largest;
}

// Launches the stand-in on the level and plays past the warm-up; nullptr when play does not
// begin.
// With a fixture template, that level is played in place of the shipped one.
std::unique_ptr<e2e::InProcessProgram> StartPlay(const enginetest::TempFolder& folder, int level,
                                                 const char* fixture = nullptr) {
    std::error_code ignored;
    std::filesystem::remove_all(folder.path, ignored);
    std::filesystem::create_directories(folder.path, ignored);
    auto run = std::make_unique<e2e::InProcessProgram>(
        folder.path,
        std::vector<std::string>{"--autoplay", "--level", std::to_string(level), "--ads", "off",
                                 "--seed", "7", "--frames", "1000000"});
    if (!run->Ready()) return nullptr;
    if (fixture) {
        auto worlds = [] {
            game::GameManager* game = game::GameManager::Instance();
            return game ? game->WorldManager() : nullptr;
        };
        if (!run->RunUntil([&] { return worlds() != nullptr; }, 1200)) return nullptr;
        auto level = run->world->Module<engine::AssetDatabase>().Load<game::Level>(fixture);
        if (!level) {
            std::fprintf(stderr, "%s\n", level.ErrorMessage().c_str());
            return nullptr;
        }
        worlds()->SetDebugLevel(level.Value().Get());
    }
    if (!run->RunUntil(InPlay, 1200)) return nullptr;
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

// Plays the level (the fixture in place of it, if given) frame by frame, over and over.
void SelfPlay(benchmark::State& state, int level, const char* fixture, size_t blocks,
              const std::string& name) {
    enginetest::TempFolder folder;
    std::unique_ptr<e2e::InProcessProgram> run = StartPlay(folder, level, fixture);
    if (!run) {
        state.SkipWithError("play does not begin");
        return;
    }
    struct Bucket {
        std::vector<double> seconds;
        double awake = 0, dynamic = 0;
    };
    std::vector<Bucket> byHeight(4);
    std::vector<double> seconds, allocations;
    seconds.reserve(static_cast<size_t>(state.max_iterations));
    allocations.reserve(static_cast<size_t>(state.max_iterations));
    int placed = 0, plays = 1;
    // Each frame of play is one of these; steady play is the frames after a block's landing and
    // before the next block comes, the frames of landing, coming and the level's end apart.
    enum Kind { kSteady, kLanding, kSpawn, kLevelEnd, kOther, kKinds };
    static constexpr const char* kKindNames[kKinds] = {"steady", "landing", "spawn", "end",
                                                       "other"};
    double kindFrames[kKinds] = {}, kindAllocations[kKinds] = {}, kindAllocating[kKinds] = {};
    bool landed = false;
    size_t blocksInPlay = 0;
    // CRANEHOUSE_BENCH_ALLOC_STACKS=steady (or landing, spawn, end, other, all): the call stacks
    // of the allocations in frames of that kind are printed at the end.
    const char* stacksIn = std::getenv("CRANEHOUSE_BENCH_ALLOC_STACKS");
    const std::string stacksOf = stacksIn ? stacksIn : "";
    // CRANEHOUSE_BENCH_PROFILE_FROM=N: under callgrind (--collect-atstart=no), only the measured
    // frames with at least N blocks placed are collected.
    const char* profileIn = std::getenv("CRANEHOUSE_BENCH_PROFILE_FROM");
    const int profileFrom = profileIn ? std::atoi(profileIn) : -1;
    for (auto _ : state) {
        // Won or lost: the same level again, outside the measured frame.
        if (!InPlay()) {
            run.reset();
            run = StartPlay(folder, level, fixture);
            ++plays;
            if (!run) {
                state.SkipWithError("play does not begin again");
                return;
            }
            landed = false;
        }
        const size_t stacksBefore = benchsupport::gStackCount.load();
        if (stacksIn) benchsupport::RecordingStacks(true);
        const uint64_t allocationsBefore = benchsupport::HeapAllocations();
        const bool profiled = profileFrom >= 0 && placed >= profileFrom;
        const double start = ThreadSeconds();
        if (profiled) CALLGRIND_TOGGLE_COLLECT;
        run->world->Step(e2e::InProcessProgram::kFrame);
        if (profiled) CALLGRIND_TOGGLE_COLLECT;
        const double spent = ThreadSeconds() - start;
        benchsupport::RecordingStacks(false);
        const auto allocated =
            static_cast<double>(benchsupport::HeapAllocations() - allocationsBefore);
        state.SetIterationTime(spent);
        // Outside the measured frame: what happened in it, and how far the house has come.
        const size_t eventsBefore = run->events.size();
        run->ReadTrace();
        const size_t blocksNow = BlockCount(*run->world);
        bool landing = false;
        for (size_t e = eventsBefore; e < run->events.size(); ++e)
            landing = landing || run->events[e]["event"] == "block_landed";
        const Kind kind = !InPlay()                  ? kLevelEnd
                          : landing                  ? kLanding
                          : blocksNow > blocksInPlay ? kSpawn
                          : landed                   ? kSteady
                                                     : kOther;
        if (landing) landed = true;
        if (blocksNow > blocksInPlay) landed = false;  // the next block has come
        kindFrames[kind] += 1;
        kindAllocations[kind] += allocated;
        kindAllocating[kind] += allocated > 0;
        if (stacksOf != "all" && stacksOf != kKindNames[kind])
            benchsupport::gStackCount.store(stacksBefore);
        blocksInPlay = blocksNow;
        if (seconds.size() % 30 == 0) placed = PlacedBlocks(*run->world);
        Bucket& bucket = byHeight[size_t(std::min(placed / kBucketBlocks, 3))];
        bucket.seconds.push_back(spent);
        const auto [dynamic, awake] = AwakeBodies(*run->world);
        bucket.dynamic += dynamic;
        bucket.awake += awake;
        seconds.push_back(spent);
        allocations.push_back(allocated);
    }
    const double frames = static_cast<double>(allocations.size());
    double total = 0, withAny = 0;
    for (double a : allocations) total += a, withAny += a > 0;
    auto perFrame = [&](int kind) {
        return kindFrames[kind] > 0 ? kindAllocations[kind] / kindFrames[kind] : 0;
    };
    state.counters["level"] = level;
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["plays"] = plays;
    state.counters["median_us"] = Percentile(seconds, 0.5) * 1e6;
    state.counters["p90_us"] = Percentile(seconds, 0.9) * 1e6;
    state.counters["max_us"] = Percentile(seconds, 1.0) * 1e6;
    state.counters["allocs_per_frame"] = frames > 0 ? total / frames : 0;
    state.counters["frames_allocating_pct"] = frames > 0 ? 100 * withAny / frames : 0;
    state.counters["steady_frames"] = kindFrames[kSteady];
    for (size_t b = 0; b < byHeight.size(); ++b) {
        const std::string range = std::to_string(b * kBucketBlocks) +
                                  (b == 3 ? "+" : "-" + std::to_string(b * kBucketBlocks + 19));
        const Bucket& bucket = byHeight[b];
        if (bucket.seconds.empty()) {
            std::printf("%s: no frames with %s blocks placed (the level has %zu)\n", name.c_str(),
                        range.c_str(), blocks);
            continue;
        }
        std::printf("%s, %s blocks placed: %zu frames, %.1f of %.1f dynamic bodies awake\n",
                    name.c_str(), range.c_str(), bucket.seconds.size(),
                    bucket.awake / double(bucket.seconds.size()),
                    bucket.dynamic / double(bucket.seconds.size()));
        benchsupport::Goal(name + ": median frame, " + range + " blocks placed",
                           Percentile(bucket.seconds, 0.5) * 1e6, kFrameGoalMicroseconds, "us");
    }
    benchsupport::Goal(name + ": heap allocations per frame, landing to next block",
                       perFrame(kSteady), 0, "");
    std::printf("%s: heap allocations per frame of each kind (frames, share of them allocating):",
                name.c_str());
    for (int k = 0; k < kKinds; ++k)
        std::printf(" %s %.2f (%.0f, %.0f%%)", kKindNames[k], perFrame(k), kindFrames[k],
                    kindFrames[k] > 0 ? 100 * kindAllocating[k] / kindFrames[k] : 0);
    // The level's end follows its last landing; until it was told apart, it counted as steady.
    std::printf("\n%s: with the frames that end the level counted as steady, %.2f\n", name.c_str(),
                kindFrames[kSteady] + kindFrames[kLevelEnd] > 0
                    ? (kindAllocations[kSteady] + kindAllocations[kLevelEnd]) /
                          (kindFrames[kSteady] + kindFrames[kLevelEnd])
                    : 0);
    std::printf("%s: %.2f heap allocations per frame over all frames of play\n", name.c_str(),
                frames > 0 ? total / frames : 0);
    if (stacksIn) {
        std::fprintf(stderr, "== %s: stacks of allocations in %s frames\n", name.c_str(), stacksIn);
        benchsupport::PrintStacks();
        benchsupport::gStackCount.store(0);
    }
}

void BM_SelfPlayTallFixture(benchmark::State& state) {
    SelfPlay(state, 0, kTallLevel, 63, "self-play, 63-block fixture");
}
// About one play of the fixture, frame by frame.
BENCHMARK(BM_SelfPlayTallFixture)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_SelfPlayLargestShippedLevel(benchmark::State& state) {
    size_t blocks = 0;
    const int level = FindLargestLevel(blocks);
    if (level < 0) {
        state.SkipWithError("the shipped game does not reach its first screen");
        return;
    }
    SelfPlay(state, level, nullptr, blocks,
             "self-play, largest shipped level (" + std::to_string(blocks) + " blocks)");
}
// About one play of the largest shipped level, frame by frame.
BENCHMARK(BM_SelfPlayLargestShippedLevel)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN_WITH_GOALS();
