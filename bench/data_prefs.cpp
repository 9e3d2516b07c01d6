// Cost of the data service's reads and writes: the plain store as the game reads it every
// frame, and the protected store, whose every read and write digests its check text.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "framework/data/DataManager.h"
#include "game/contracts/DataContainer.h"

namespace {

// A world with the data service on an in-memory store and the shipped settings.
struct DataWorld {
    DataWorld() {
        world.Log().SetStderrLevel(engine::LogType::Error);
        world.AddModule<engine::Prefs>(engine::PrefsStore::InMemory());
        engine::AppOptions options;
        options.assetsDir = CRANEHOUSE_BENCH_ASSETS;
        world.AddModule<engine::Application>(options);
        data = &world.CreateObject("DataManager").AddComponent<dravent::DataManager>();
    }
    engine::World world;
    dravent::DataManager* data = nullptr;
};

void BM_PlainGetFloat(benchmark::State& state) {
    DataWorld w;
    game::DataContainer& container = w.data->DataContainer();
    container.SetVolumeSound(0.5f);
    for (auto _ : state) benchmark::DoNotOptimize(container.VolumeSound());
}
BENCHMARK(BM_PlainGetFloat);

void BM_PlainSetInt(benchmark::State& state) {
    DataWorld w;
    game::DataContainer& container = w.data->DataContainer();
    int32_t level = 0;
    for (auto _ : state) container.SetLevel(++level);
}
BENCHMARK(BM_PlainSetInt);

void BM_ProtectedGetInt(benchmark::State& state) {
    DataWorld w;
    dravent::IPrefsManager& store = w.data->EncryptedPrefsManager();
    store.SetInt(game::PrefsKey::Level_d_int, 12);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(game::PrefsKey::Level_d_int, -1));
    if (store.GetInt(game::PrefsKey::Level_d_int, -1) != 12) state.SkipWithError("check failed");
}
BENCHMARK(BM_ProtectedGetInt);

void BM_ProtectedSetInt(benchmark::State& state) {
    DataWorld w;
    dravent::IPrefsManager& store = w.data->EncryptedPrefsManager();
    int32_t level = 0;
    for (auto _ : state) store.SetInt(game::PrefsKey::Level_d_int, ++level);
}
BENCHMARK(BM_ProtectedSetInt);

}  // namespace

BENCHMARK_MAIN();
