// Cost of the end-of-frame preference commit on a real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/TempFolder.h"

namespace {

using enginetest::TempFolder;

// Arguments: changed keys per frame, 0/1 for synchronous NORMAL/FULL.
void BM_CommitChangedKeys(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    const auto sync = state.range(1) ? engine::PrefsSync::Full : engine::PrefsSync::Normal;
    TempFolder folder;
    // Declared after the folder, so the store is destroyed before it.
    auto store = engine::PrefsStore::Open(folder.path / "prefs.db", sync);
    // Without a file behind it the store would give a commit time that says nothing about the
    // disk.
    if (!store->IsPersistent() || !store->TakeWarnings().empty()) {
        state.SkipWithError("the store did not open on a file");
        return;
    }
    std::vector<std::string> keys;
    // The names are built before the loop to keep string work out of the timing.
    for (int i = 0; i < changed; ++i) keys.push_back("Key" + std::to_string(i) + "_d_int");
    // A store of realistic size: the game keeps a few dozen keys.
    for (int i = 0; i < 40; ++i) store->SetString("Other" + std::to_string(i), "value");
    (void)store->Commit();

    int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        // `frame` grows on each pass, so each key gets a value it did not hold before and the
        // commit has something to write.
        for (const auto& key : keys) store->SetInt(key, frame);
        auto committed = store->Commit();
        if (!committed) {
            state.SkipWithError(committed.ErrorMessage().c_str());
            return;
        }
    }
    state.SetLabel(sync == engine::PrefsSync::Full ? "synchronous=FULL" : "synchronous=NORMAL");
}
// Four runs: 1 or 10 changed keys, each with NORMAL and with FULL.
BENCHMARK(BM_CommitChangedKeys)
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->ArgNames({"keys", "full"})
    ->Unit(benchmark::kMicrosecond);

void BM_CommitNothingChanged(benchmark::State& state) {
    TempFolder folder;
    auto store = engine::PrefsStore::Open(folder.path / "prefs.db");
    for (int i = 0; i < 40; ++i) store->SetInt("Key" + std::to_string(i), i);
    (void)store->Commit();
    // The 40 keys were committed above and nothing is set in the loop, so this is the cost of a
    // frame that leaves the preferences alone.
    for (auto _ : state) {
        auto committed = store->Commit();
        benchmark::DoNotOptimize(committed);
    }
}
BENCHMARK(BM_CommitNothingChanged);

}  // namespace

BENCHMARK_MAIN();
