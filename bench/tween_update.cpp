// Tween update cost against a bare loop that eases the same floats, and heap allocations per
// frame and per started tween once the pool is warm.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;

constexpr int kTweens = 100'000;
constexpr float kFrame = 1.0f / 60;
constexpr float kLongDuration = 1e6f;  // never ends while the benchmark runs
constexpr Ease kEase = engine::kDefaultEase;

void TweenUpdate(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f);
    engine::TweenManager tweens;
    tweens.Reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + i % 7, kLongDuration)
            .SetEase(kEase);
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
BENCHMARK(TweenUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The least a hand-written tween does: advance its clock, ease, write the float.
void BareEasingLoop(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f), elapsed(kTweens, 0.0f),
        duration(kTweens, kLongDuration), from(kTweens, 0.0f), change(kTweens);
    for (int i = 0; i < kTweens; ++i) change[i] = 1.0f + i % 7;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            elapsed[i] += kFrame;
            values[i] = from[i] + change[i] * engine::Evaluate(kEase, elapsed[i] / duration[i]);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BareEasingLoop)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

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

// Prints the console table, then the ratio of the two update loops' median times.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                _perIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto tween = _perIteration.find("TweenUpdate");
        const auto bare = _perIteration.find("BareEasingLoop");
        if (tween != _perIteration.end() && bare != _perIteration.end() && bare->second > 0)
            std::printf("tween update / bare easing loop, medians: %.2fx (goal <= 2x)\n",
                        tween->second / bare->second);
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
    return 0;
}
