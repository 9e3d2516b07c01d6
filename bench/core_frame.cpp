// One World::Step with 1,000 components that have a tick hook and 1,000 that have none.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

using namespace engine;

// Measures what a world step costs when half of its 2,000 objects carry a component that overrides
// OnTick and half carry one that doesn't, after an untimed first step has started them.
class Ticker : public Component {
    ENGINE_COMPONENT(Ticker)
public:
    uint64_t ticks = 0;
    void OnTick() override { ++ticks; }
};

class Idle : public Component {
    ENGINE_COMPONENT(Idle)
public:
    int value = 0;
};

void BM_Step1000Ticking1000Idle(benchmark::State& state) {
    World world;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i) {
        tickers.push_back(&world.CreateObject("Ticking").AddComponent<Ticker>());
        world.CreateObject("Idle").AddComponent<Idle>();
    }
    world.Step(1.0f / 60);  // starts everything
    for (auto _ : state) world.Step(1.0f / 60);
    // The first step may already have ticked, so the count can exceed the iterations but must not
    // fall below them.
    if (tickers.front()->ticks < static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("ticks were not delivered");
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Step1000Ticking1000Idle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
