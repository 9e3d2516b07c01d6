// CPU cost of building and submitting one frame: 200 blocks of one mesh in 4 materials, drawn
// offscreen (the GPU's own work is waited for outside the timed part).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/render/FramePlan.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWarnings.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

// The benchmarks share one scene and one draw list, refilled on each pass. Two of them hand the
// list to the Renderer, with and without shadows, and need Make to have succeeded first. The third
// feeds it to a FramePlan alone and sets up only the mesh, materials, camera and light, with no
// graphics context. Items hold plain pointers to the mesh and materials owned here, so a Frame
// must outlive any use of its list.
struct Frame {
    // Declared first so that it is destroyed last, after the renderer, target and mesh made while
    // it was there.
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<Mesh> box;
    std::vector<std::unique_ptr<Material>> materials;
    DrawList list;

    // The context comes first because the renderer is created from it. If either cannot be made,
    // the reason goes to stderr and the result is false.
    bool Make() {
        auto c = GraphicsContext::CreateOffscreen(540, 960);
        if (!c) return Fail(c.ErrorMessage());
        context = std::move(c).Value();
        auto r = Renderer::Create(*context);
        if (!r) return Fail(r.ErrorMessage());
        renderer = std::move(r).Value();
        target = std::move(RenderTarget::Create(540, 960)).Value();
        box = std::move(meshes::Box({0.9f, 0.4f, 0.9f})).Value();
        for (int m = 0; m < 4; ++m) {
            materials.push_back(std::make_unique<Material>());
            // Red rises as blue falls, so the four colours differ: material 3 has red 0.9 and blue
            // 0.3.
            materials.back()->SetMainColor({0.3f + 0.2f * m, 0.6f, 0.9f - 0.2f * m, 1});
        }
        list.camera.target = target.get();
        list.camera.position = {0, 6, -14};
        list.camera.rotation = LookRotation(Vec3(0, 4, 0) - list.camera.position);
        // Gives the optional light a value; the lines below and SubmitFrame reach through it
        // unchecked.
        list.light = DirectionalLight{};
        list.light->direction = Normalized({0.4f, -1, 0.3f});
        list.light->shadowBounds = Bounds({0, 5, 0}, {12, 12, 12});
        return true;
    }
    static bool Fail(const std::string& why) {
        std::fprintf(stderr, "render_submit: %s\n", why.c_str());
        return false;
    }
    // Clears the list first, so that repeated passes do not pile up items.
    void Gather() {
        list.Clear();
        for (int i = 0; i < 200; ++i) {
            DrawItem item;
            item.mesh = box.get();
            item.material = materials[i % 4].get();
            // Layers of ten, five across and two deep, 20 layers high. Item 37 is at x = 37 % 5 -
            // 2 = 0, y = 3 * 0.45 = 1.35 and z = 7 % 2 = 1, with material 1. Neighbours in the
            // list differ in material, which leaves the grouping to the renderer.
            item.world = TRS({(i % 5) - 2.0f, (i / 10) * 0.45f, ((i / 5) % 2) * 1.0f},
                             Euler(0, i * 7.0f, 0), vec3::One);
            list.items.push_back(item);
        }
    }
};

void SubmitFrame(benchmark::State& state, bool shadows) {
    Frame frame;
    if (!frame.Make()) {
        state.SkipWithError("no offscreen GL ES 3 context");
        return;
    }
    frame.list.light->castShadows = shadows;
    for (auto _ : state) {
        // Reset for each frame, so that the counters read after the loop describe one frame and
        // not the sum of them all.
        frame.renderer->ResetStats();
        frame.Gather();
        auto drawn = frame.renderer->Render(frame.list);
        benchmark::DoNotOptimize(drawn);
        state.PauseTiming();
        (void)frame.renderer->ReadPixels(frame.target.get());  // waits for the GPU
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = frame.renderer->Stats().drawCalls;
    state.counters["items"] = frame.renderer->Stats().itemsDrawn;
}

void BM_Submit200Items4Materials(benchmark::State& state) {
    SubmitFrame(state, false);
}
void BM_Submit200Items4MaterialsWithShadows(benchmark::State& state) {
    SubmitFrame(state, true);
}

// The engine's own share: gathering, culling, sorting and batching, no GL at all.
void BM_Plan200Items4Materials(benchmark::State& state) {
    Frame frame;
    frame.box = std::move(meshes::Box({0.9f, 0.4f, 0.9f})).Value();
    for (int m = 0; m < 4; ++m) frame.materials.push_back(std::make_unique<Material>());
    frame.list.camera.position = {0, 6, -14};
    frame.list.camera.rotation = LookRotation(Vec3(0, 4, 0) - frame.list.camera.position);
    // There is no render target here to take the size from, so it is given directly.
    frame.list.camera.targetSize = {540, 960};
    frame.list.light = DirectionalLight{};
    frame.list.light->castShadows = true;
    FramePlan plan;
    RenderWarnings warnings;
    for (auto _ : state) {
        frame.Gather();
        plan.Build(frame.list, frame.list.camera, warnings);
        benchmark::DoNotOptimize(plan.Instances().data());
    }
    // Read from the plan of the last pass; each pass plans the same items.
    state.counters["batches"] = static_cast<double>(plan.OpaqueBatches().size());
}

BENCHMARK(BM_Plan200Items4Materials)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Submit200Items4Materials)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Submit200Items4MaterialsWithShadows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
