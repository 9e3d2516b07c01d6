// Cost of an SDK event (one flushed JSON line plus the log) and of the SDK module's frame update.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/sdk/Sdks.h"

namespace {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sdk-bench-XXXXXX");
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

void BM_ProgressionEvent(benchmark::State& state) {
    TempFolder folder;
    engine::World world;
    world.Log().SetStderrLevel(engine::LogType::Error);
    world.SetDataDir(folder.Path());
    engine::IAnalytics& analytics = world.Module<engine::Sdks>().Analytics();
    for (auto _ : state)
        analytics.SendProgressionEvent(engine::ProgressionStatus::Start, "Level-3");
}
BENCHMARK(BM_ProgressionEvent)->Unit(benchmark::kMicrosecond);

void BM_AppEventWithParameter(benchmark::State& state) {
    TempFolder folder;
    engine::World world;
    world.Log().SetStderrLevel(engine::LogType::Error);
    world.SetDataDir(folder.Path());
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
