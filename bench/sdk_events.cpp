// Cost of an SDK event (one flushed JSON line plus the log) and of the SDK module's frame update.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/sdk/Sdks.h"
#include "tests/support/TempFolder.h"

namespace {

using enginetest::TempFolder;

void BM_ProgressionEvent(benchmark::State& state) {
    TempFolder folder;
    engine::World world;
    world.Log().SetStderrLevel(engine::LogType::Error);
    world.SetDataDir(folder.path);
    engine::IAnalytics& analytics = world.Module<engine::Sdks>().Analytics();
    for (auto _ : state)
        analytics.SendProgressionEvent(engine::ProgressionStatus::Start, "Level-3");
}
BENCHMARK(BM_ProgressionEvent)->Unit(benchmark::kMicrosecond);

void BM_AppEventWithParameter(benchmark::State& state) {
    TempFolder folder;
    engine::World world;
    world.Log().SetStderrLevel(engine::LogType::Error);
    world.SetDataDir(folder.path);
    engine::IAppEvents& appEvents = world.Module<engine::Sdks>().AppEvents();
    const engine::AppEventParameters parameters = {{"fb_level", 3}};
    for (auto _ : state) appEvents.LogEvent("LevelStart", {}, parameters);
}
BENCHMARK(BM_AppEventWithParameter)->Unit(benchmark::kMicrosecond);

// A frame with the SDKs initialised, the banner up and an interstitial on screen.
void BM_ModuleUpdate(benchmark::State& state) {
    engine::World world;
    world.Log().SetStderrLevel(engine::LogType::Error);
    engine::Sdks& sdks = world.Module<engine::Sdks>();
    sdks.AppEvents().Initialize();
    sdks.Ads().Initialize();
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);
    sdks.Ads().ShowBanner(engine::BannerPosition::Bottom);
    sdks.Ads().ShowInterstitial("bench");
    for (auto _ : state) sdks.OnUpdate();
}
BENCHMARK(BM_ModuleUpdate);

}  // namespace

BENCHMARK_MAIN();
