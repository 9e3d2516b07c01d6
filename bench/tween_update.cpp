// Tween update cost against a bare loop that eases the same floats with the formulas written
// out, for one easing and for mixed easings; heap allocations per frame and per started tween
// once the pool is warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/Goals.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;

constexpr int kTweens = 100'000;
constexpr float kFrame = 1.0f / 60;
constexpr float kLongDuration = 1e6f;  // never ends while the benchmark runs
constexpr Ease kEase = engine::kDefaultEase;
// What our update may cost over the bare loop: a tween is a setter call through a function
// object, a clock, loops and callbacks.
constexpr double kGoalRatio = 2.0;

// The easings of the mixed case, one after the other over the tweens.
constexpr Ease kMixed[] = {Ease::Linear,  Ease::OutQuad,   Ease::InQuad,  Ease::InOutQuad,
                           Ease::OutSine, Ease::InOutSine, Ease::OutCubic};
constexpr int kMixedCount = int(sizeof(kMixed) / sizeof(kMixed[0]));

Ease EaseOf(int i, bool mixed) {
    return mixed ? kMixed[i % kMixedCount] : kEase;
}

// The same formulas written out, as a hand-made loop would have them.
inline float BareEase(int kind, float t) {
    constexpr float kPi = 3.14159265f;
    switch (kind) {
        case 0:
            return t;
        case 1:
            return t * (2 - t);
        case 2:
            return t * t;
        case 3:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case 4:
            return std::sin(t * kPi / 2);
        case 5:
            return -0.5f * (std::cos(kPi * t) - 1);
        default: {
            const float u = t - 1;
            return u * u * u + 1;
        }
    }
}

// Both update loops run for one easing and for mixed easings, five times each.
void OneAndMixed(benchmark::internal::Benchmark* b) {
    b->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5);
    b->ReportAggregatesOnly(true);
}

// 100,000 tweens of floats, all with the default easing or with the easings mixed (arg 1).
void TweenUpdate(benchmark::State& state) {
    const bool mixed = state.range(0) != 0;
    std::vector<float> values(kTweens, 0.0f);
    engine::TweenManager tweens;
    tweens.Reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + i % 7, kLongDuration)
            .SetEase(EaseOf(i, mixed));
    }
    tweens.Update(engine::UpdateType::Normal, kFrame, kFrame);  // every tween begins
    const uint64_t before = benchsupport::HeapAllocations();
    for (auto _ : state) {
        tweens.Update(engine::UpdateType::Normal, kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(benchsupport::HeapAllocations() - before) /
        static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(TweenUpdate)->Apply(OneAndMixed);

// The least a hand-written tween does: advance its clock, ease with the formula written out,
// write the float into a plain array. The duration's inverse is kept, as a hand-made loop
// would keep it.
void BareEasingLoop(benchmark::State& state) {
    const bool mixed = state.range(0) != 0;
    std::vector<float> values(kTweens, 0.0f), elapsed(kTweens, 0.0f),
        inverseDuration(kTweens, 1 / kLongDuration), from(kTweens, 0.0f), change(kTweens);
    std::vector<int> kind(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        change[i] = 1.0f + i % 7;
        kind[i] = mixed ? i % kMixedCount : 1;  // 1: OutQuad, the default
    }
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            elapsed[i] += kFrame;
            values[i] = from[i] + change[i] * BareEase(kind[i], elapsed[i] * inverseDuration[i]);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BareEasingLoop)->Apply(OneAndMixed);

// Start a batch of short tweens with callbacks and delayed calls and run them to their end.
void StartAndFinish(benchmark::State& state) {
    constexpr int kBatch = 1000;
    std::vector<float> values(kBatch, 0.0f);
    int completed = 0;
    engine::TweenManager tweens;
    auto batch = [&] {
        for (int i = 0; i < kBatch; ++i) {
            float* v = &values[i];
            if (i % 4 == 0) {
                tweens.DelayedCall(
                    0.01f, [&completed] { ++completed; }, true);
            } else {
                tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.01f)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(2, engine::LoopType::Yoyo)
                    .OnComplete([&completed, v] { completed += *v == 0; });
            }
        }
        for (int frame = 0; frame < 3; ++frame)
            tweens.Update(engine::UpdateType::Normal, 0.01f, 0.01f);
    };
    batch();  // warm-up: the pool grows to one batch
    const uint64_t before = benchsupport::HeapAllocations();
    for (auto _ : state) batch();
    state.counters["allocations_per_tween"] =
        static_cast<double>(benchsupport::HeapAllocations() - before) /
        (static_cast<double>(state.iterations()) * kBatch);
    state.SetItemsProcessed(state.iterations() * kBatch);
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(StartAndFinish)->Unit(benchmark::kMicrosecond);

// Prints the console table, then the ratio of the update loops' median CPU times as goals.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                _perIteration[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* arg : {"mixed:0", "mixed:1"}) {
            const auto tween = _perIteration.find(std::string("TweenUpdate/") + arg);
            const auto bare = _perIteration.find(std::string("BareEasingLoop/") + arg);
            if (tween == _perIteration.end() || bare == _perIteration.end() || bare->second <= 0)
                continue;
            benchsupport::Goal(std::string("tween update / bare inline easing loop, ") +
                                   (arg[6] == '1' ? "mixed easings" : "one easing"),
                               tween->second / bare->second, kGoalRatio, "x");
        }
    }

private:
    std::map<std::string, double> _perIteration;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    benchsupport::PrintGoals();
    return 0;
}
