// The game's whole frame drawn offscreen at 540x960 without and with 4x multisampling, in one
// run: wall time per frame (CPU and the GL driver together, as a player waits for them; the
// context keeps at most two frames in flight) of the same self-played first level, seed and
// frames. Multisampling off is the baseline; the goals are a 60 fps frame with 4x, and 4x
// costing at most half again the frame without.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Goals.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "game/core/GameManager.h"
#include "tests/game/e2e/InProcessProgram.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kWarmUpFrames = 90;

double MedianMilliseconds(std::vector<double> seconds) {
    if (seconds.empty()) return 0;
    std::nth_element(seconds.begin(), seconds.begin() + std::ptrdiff_t(seconds.size() / 2),
                     seconds.end());
    return seconds[seconds.size() / 2] * 1e3;
}

double g_medianMs[2] = {0, 0};  // [0]: off, [1]: 4x

void BM_GameFrameOffscreen540x960(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    enginetest::TempFolder folder;
    e2e::InProcessProgram run(
        folder.path,
        {"--autoplay", "--level", "1", "--ads", "off", "--seed", "7", "--frames", "1000000",
         "--window", std::to_string(kWidth) + "x" + std::to_string(kHeight)});
    if (!run.Ready()) {
        state.SkipWithError(run.Error().c_str());
        return;
    }
    auto context = engine::GraphicsContext::CreateOffscreen(
        kWidth, kHeight, engine::OffscreenBackend::Auto, samples);
    if (!context) {
        state.SkipWithError(context.ErrorMessage().c_str());
        return;
    }
    const std::string how = context.Value()->AntiAliasing();
    if (context.Value()->Samples() != samples) {
        state.SkipWithError(("anti-aliasing: " + how).c_str());
        return;
    }
    engine::Graphics& graphics = run.world->Module<engine::Graphics>();
    if (auto attached = graphics.AttachContext(std::move(context).Value()); !attached) {
        state.SkipWithError(attached.ErrorMessage().c_str());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) run.Frame();
    std::vector<double> seconds;
    seconds.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run.world->Step(e2e::InProcessProgram::kFrame);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        seconds.push_back(spent.count());
        state.SetIterationTime(spent.count());
    }
    const double median = MedianMilliseconds(seconds);
    g_medianMs[samples > 0 ? 1 : 0] = median;
    state.counters["median_ms"] = median;
    std::printf("%s: %s, median frame %.2f ms\n", samples ? "4x" : "off", how.c_str(), median);
    if (samples > 0) {
        benchsupport::Goal("game frame 540x960 offscreen, 4x multisampling", median, 1000.0 / 60,
                           "ms");
        if (g_medianMs[0] > 0)
            benchsupport::Goal("4x multisampling's cost over none (same frames)",
                               100 * (median / g_medianMs[0] - 1), 50, "%");
    }
}
// Off first: the 4x run compares itself with it.
BENCHMARK(BM_GameFrameOffscreen540x960)
    ->Arg(0)
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN_WITH_GOALS();
