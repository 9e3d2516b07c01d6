// Furnishing a finished room: a set of pieces instantiated into a room of four "Wall" colliders,
// fitted, tested for overlaps and started growing (4 rays and 1 box query per piece); and the
// share of a 30-piece building environment revealed by one landing.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/interior/Furniture.h"
#include "game/interior/FurnituresController.h"

namespace {

using engine::Vec3;

// Each benchmark keeps a set of trigger-box pieces in the `stored` scene of a Room and copies it
// into that room's world once per pass. The copy is what gets furnished or revealed and then
// destroyed, so the stored set is untouched and each pass starts from the same layout. Which steps
// run with the timer paused decides what a figure means: furnishing includes the copy, revealing
// leaves it out. Passes that start tweens kill them before the copy is destroyed.
void Box(engine::SceneObject& o, const char* layer, const Vec3& size, bool trigger) {
    o.SetLayer(engine::NameToLayer(layer));
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
}

// `count` pieces in rows, some crossing the walls and some overlapping their neighbours.
game::FurnituresController& MakeSet(engine::Scene& scene, int count, const char* layer) {
    engine::SceneObject& root = scene.CreateObject("Set");
    auto& set = root.AddComponent<game::FurnituresController>();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o =
            scene.CreateObject("Piece" + std::to_string(i), &root.GetTransform());
        // Eight pieces to a row: piece 9 is column 1 of row 1, so x = -1.6 + 0.45 = -1.15 and z =
        // -1.2 + 0.8 = -0.4. Columns 0 and 7 (x = -1.6 and 1.55) reach into the side walls.
        o.GetTransform().SetLocalPosition({-1.6f + 0.45f * static_cast<float>(i % 8), 0,
                                           -1.2f + 0.8f * static_cast<float>(i / 8)});
        o.AddComponent<game::Furniture>().SetSizeOverlap({0.4f, 0.5f, 0.4f});
        Box(o, layer, {0.4f, 0.5f, 0.4f}, true);
    }
    return set;
}

struct Room {
    Room() : stored("templates") {
        world.AddModule<engine::Physics>();
        engine::Tweens::Of(world);
        // The first entry names the tuple type, from which the type of the whole list is deduced.
        // The long walls have their inner faces at z = 1.4 and -1.4, and the side walls are 2.8
        // deep to fit exactly between them.
        for (auto [x, z, w, d] : {std::tuple{0.0f, 1.5f, 3.2f, 0.2f},
                                  {0.0f, -1.5f, 3.2f, 0.2f},
                                  {1.5f, 0.0f, 0.2f, 2.8f},
                                  {-1.5f, 0.0f, 0.2f, 2.8f}}) {
            engine::SceneObject& wall = world.CreateObject("Wall");
            wall.GetTransform().SetPosition({x, 0.4f, z});
            Box(wall, "Wall", {w, 1, d}, false);
        }
    }
    engine::World world;
    // Declared after `world`, so it is destroyed first, while the world still exists.
    engine::Scene stored;
};

void BM_FurnishRoom(benchmark::State& state) {
    Room room;
    const auto& stored = MakeSet(room.stored, static_cast<int>(state.range(0)), "Furniture");
    for (auto _ : state) {
        auto& set = room.world.Instantiate(stored);
        benchmark::DoNotOptimize(set.StartRoomGeneration(0));
        state.PauseTiming();
        // Tweens go before the pieces they were started on, so none is left running on a destroyed
        // object.
        engine::Tweens::Of(room.world).KillAll();
        room.world.DestroyImmediate(&set.Owner());
        state.ResumeTiming();
    }
    // Counts pieces, not rooms, so the rates for 8 and 16 pieces can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FurnishRoom)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// The copy alone, to tell the layout's share of the above.
void BM_InstantiateSet(benchmark::State& state) {
    Room room;
    const auto& stored = MakeSet(room.stored, static_cast<int>(state.range(0)), "Furniture");
    for (auto _ : state) {
        auto& set = room.world.Instantiate(stored);
        benchmark::DoNotOptimize(&set);
        state.PauseTiming();
        room.world.DestroyImmediate(&set.Owner());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateSet)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_RevealBuildingShare(benchmark::State& state) {
    Room room;
    const auto& stored = MakeSet(room.stored, 30, "BuildEnv");
    for (auto _ : state) {
        state.PauseTiming();
        auto& set = room.world.Instantiate(stored);
        // Hides the fresh copy again off the clock, so that only the reveal is timed.
        set.DisableAllInside();
        state.ResumeTiming();
        set.EnableBuildingEnvironment(6);  // five pieces
        state.PauseTiming();
        engine::Tweens::Of(room.world).KillAll();
        room.world.DestroyImmediate(&set.Owner());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RevealBuildingShare)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
