// A template of 200 scene objects carrying 400 components with a few reflected fields each (one
// a reference inside the tree): instantiated into a running scene, built from its parsed file,
// and parsed from text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/serial/AssetSource.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/TreeBuilder.h"
#include "engine/serial/TreeDump.h"

namespace {

using namespace engine;

// A template tree is built once per benchmark, in a scene beside the world, and serves three
// measurements. One copies it directly into the world, one dumps it to JSON and rebuilds it from
// the parsed document, and one only parses the dumped text. Part and Paint supply the reflected
// fields, among them references to other members of the tree, so that copying and building have
// links to resolve as well as values.
class Part : public Component {
    ENGINE_COMPONENT(Part)
public:
    float mass = 1;
    Vec3 offset{0};
    int id = 0;
    std::string label;
    Ref<Transform> anchor;
    void Reflect(FieldVisitor& v) override {
        Field(v, "mass", mass);
        Field(v, "offset", offset);
        Field(v, "id", id);
        Field(v, "label", label);
        Field(v, "anchor", anchor);
    }
};

class Paint : public Component {
    ENGINE_COMPONENT(Paint)
public:
    Color tint;
    bool glossy = false;
    // Points at the Part on the same object, whereas a Part's anchor usually points elsewhere in
    // the tree.
    Ref<Part> part;
    void Reflect(FieldVisitor& v) override {
        Field(v, "tint", tint);
        Field(v, "glossy", glossy);
        Field(v, "part", part);
    }
};

// No templates or assets: the tree stands alone.
class NoAssets final : public AssetSource {
public:
    Result<const SceneObject*> Template(std::string_view) override {
        return Result<const SceneObject*>::Fail("none");
    }
    Result<Object*> FindAsset(std::string_view, const std::type_info&) override {
        return Result<Object*>::Fail("none");
    }
    Result<std::unique_ptr<Object>> MakeAsset(const std::type_info&, MakeParams&) override {
        return Result<std::unique_ptr<Object>>::Fail("none");
    }
};

// Root, 19 groups of 10 objects, 9 leaves more under the last: 200 objects, 2 components each.
SceneObject& BuildTemplate(Scene& storage) {
    SceneObject& root = storage.CreateObject("House");
    // Collects the objects in order of creation; the position here becomes the id and mass of each
    // Part and selects its anchor.
    std::vector<SceneObject*> all{&root};
    for (int g = 0; g < 19; ++g) {
        SceneObject& group =
            storage.CreateObject("Group" + std::to_string(g), &root.GetTransform());
        all.push_back(&group);
        for (int i = 0; i < 9; ++i)
            all.push_back(
                &storage.CreateObject("Block" + std::to_string(i), &group.GetTransform()));
    }
    // `all.back()` is read before the new object is pushed, so Extra0 hangs under the last group's
    // Block8 and each later one under the Extra before it: a chain nine deep.
    for (int i = 0; i < 9; ++i)
        all.push_back(
            &storage.CreateObject("Extra" + std::to_string(i), &all.back()->GetTransform()));
    for (size_t i = 0; i < all.size(); ++i) {
        Part& part = all[i]->AddComponent<Part>();
        part.mass = static_cast<float>(i);
        part.offset = Vec3(static_cast<float>(i), 1, 2);
        part.id = static_cast<int>(i);
        part.label = "part";
        // 7 and 200 share no factor, so each object is the anchor of exactly one Part. Object 30
        // points to 210 % 200 = 10, and the root to itself.
        part.anchor = &all[(i * 7) % all.size()]->GetTransform();
        Paint& paint = all[i]->AddComponent<Paint>();
        paint.tint = Color(0.5f, 0.25f, 1);
        paint.part = &part;
    }
    return root;
}

// Registers both component types before the tree is made. `root` does not own anything: it points
// into `storage`, which is destroyed before the world.
struct Fixture {
    World world;
    Scene storage{"Templates"};
    SceneObject* root;
    Fixture() {
        world.Components().Register<Part>();
        world.Components().Register<Paint>();
        root = &BuildTemplate(storage);
    }
};

void BM_Instantiate200Objects400Components(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        SceneObject& copy = f.world.Instantiate(*f.root);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        // Removed off the clock, which also keeps the world from growing with each pass.
        f.world.DestroyImmediate(&copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Instantiate200Objects400Components)->Unit(benchmark::kMicrosecond);

void BM_BuildFromParsedFile(benchmark::State& state) {
    Fixture f;
    // The document comes from dumping the template itself, so the build reproduces the same 200
    // objects.
    const nlohmann::json document = nlohmann::json::parse(DumpTree(*f.root));
    NoAssets assets;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<Scene>("Build");
        // The builder takes its document by move, so each pass needs a copy of its own, made while
        // the timer is paused.
        nlohmann::json copy = document;
        state.ResumeTiming();
        TreeBuilder builder(f.world, assets, *target, "bench", std::move(copy),
                            TreeBuilder::Shape::Template);
        auto built = builder.Build();
        // NoAssets refuses each request, so a tree that needed a template or an asset could not
        // get it; a failed build is reported instead of timed.
        if (!built) state.SkipWithError(built.ErrorMessage().c_str());
        benchmark::DoNotOptimize(builder.Root());
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_BuildFromParsedFile)->Unit(benchmark::kMicrosecond);

// The text is dumped once before the loop, so only parsing and freeing the result are timed.
void BM_ParseFile(benchmark::State& state) {
    Fixture f;
    const std::string text = DumpTree(*f.root);
    for (auto _ : state) {
        auto parsed = ParseJson(text, "bench");
        benchmark::DoNotOptimize(parsed);
    }
    // Gives the throughput in bytes, which stays comparable if the template changes size.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
