// Handing out and taking back a pooled copy, against making and destroying the same object.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/pooling/Pool.h"

namespace {

using namespace engine;

// Both benchmarks copy the same template, a root with two children and two Payload components,
// kept in a scene apart from the running world. One takes a copy from a pool of ten and returns it
// within the pass; the other creates a copy under a parent and destroys it. The difference between
// their times is what pooling saves.
class Payload : public Component {
    ENGINE_COMPONENT(Payload)
public:
    void Reflect(FieldVisitor& v) override { Field(v, "volume", volume); }
    void OnEnable() override { ++enables; }
    float volume = 1;
    int enables = 0;
};

// A template like a sound stream's: a root with a component and two children.
SceneObject& MakeTemplate(Scene& store) {
    SceneObject& root = store.CreateObject("Stream");
    root.AddComponent<Payload>();
    store.CreateObject("Source", &root.GetTransform()).AddComponent<Payload>();
    store.CreateObject("Fade", &root.GetTransform());
    return root;
}

void BM_PoolGetReturn(benchmark::State& state) {
    World world;
    Scene store("templates");
    dravent::Pool& pool = dravent::Pool::Create(world, &MakeTemplate(store), 10, "Pool");
    for (auto _ : state) {
        SceneObject* copy = pool.Get();
        benchmark::DoNotOptimize(copy);
        pool.Return(copy);
    }
    // Each copy goes back before the next is taken, so ten are enough. Any other count means the
    // timed loop also created copies, and the figure is rejected.
    if (pool.Count() != 10) state.SkipWithError("the pool grew");
}
BENCHMARK(BM_PoolGetReturn);

void BM_InstantiateDestroy(benchmark::State& state) {
    World world;
    Scene store("templates");
    const SceneObject& original = MakeTemplate(store);
    SceneObject& parent = world.CreateObject("Parent");
    for (auto _ : state) {
        SceneObject& copy = world.Instantiate(original, &parent.GetTransform());
        benchmark::DoNotOptimize(&copy);
        world.DestroyImmediate(&copy);
    }
}
BENCHMARK(BM_InstantiateDestroy);

}  // namespace

BENCHMARK_MAIN();
