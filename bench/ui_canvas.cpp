// A game screen's UI per frame: fitting and layout, then the draw list (tints, group alpha,
// masks, text reuse), for a canvas like the gameplay page, unchanged, with one text changed and
// wholly rebuilt; and mask clipping alone.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "bench/support/Goals.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectClipper.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

RectTransform& Rect(World& world, const char* name, Transform& parent, Vec2 at, Vec2 size) {
    auto& rect = world.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.SetAnchors({{0, 0}, {0, 0}, {0, 0}, at, size});
    return rect;
}

// A title, a level counter, a 30-cell progress bar in a row, a button with a label, and a
// masked strip of 12 icons in a scroll view: about 50 graphics.
void BuildScreen(World& world) {
    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    Transform& canvas = root.GetTransform();
    Text& title = Rect(world, "Title", canvas, {0, 1700}, {1080, 160}).Owner().AddComponent<Text>();
    title.SetText("Cranehouse");
    (void)title.SetFontSize(96);
    Text& level = Rect(world, "Level", canvas, {40, 1560}, {200, 100}).Owner().AddComponent<Text>();
    level.SetText("7");
    (void)level.SetFontSize(64);

    RectTransform& bar = Rect(world, "Bar", canvas, {90, 1450}, {900, 60});
    bar.Owner().AddComponent<HorizontalLayoutGroup>();
    for (int i = 0; i < 30; ++i) {
        RectTransform& cell = Rect(world, "Cell", bar, {0, 0}, {28, 60});
        cell.Owner().AddComponent<UiImage>();
        cell.Owner().AddComponent<Mask>();
        UiImage& fill = Rect(world, "Fill", cell, {0, 0}, {28, 60}).Owner().AddComponent<UiImage>();
        fill.SetType(ImageType::Filled);
        fill.SetFillAmount(i < 12 ? 1.0f : 0.4f);
    }

    RectTransform& button = Rect(world, "Play", canvas, {290, 300}, {500, 140});
    button.Owner().AddComponent<UiImage>();
    button.Owner().AddComponent<Button>();
    button.Owner().AddComponent<CanvasGroup>().SetAlpha(0.9f);
    Text& label = Rect(world, "Label", button, {0, 0}, {500, 140}).Owner().AddComponent<Text>();
    label.SetText("Play");
    label.SetAlignment(Alignment::MiddleCenter);

    RectTransform& view = Rect(world, "Scroll", canvas, {90, 600}, {900, 200});
    view.Owner().AddComponent<UiImage>();
    view.Owner().AddComponent<Mask>();
    RectTransform& content = Rect(world, "Content", view, {0, 0}, {2100, 200});
    auto& row = content.Owner().AddComponent<HorizontalLayoutGroup>();
    LinearLayoutSettings s;
    s.spacing = 20;
    s.padding = {20, 20, 20, 20};
    row.SetSettings(s);
    for (int i = 0; i < 12; ++i) {
        Rect(world, "Icon", content, {0, 0}, {150, 160}).Owner().AddComponent<UiImage>();
    }
    auto& scroll = view.Owner().AddComponent<ScrollRect>();
    scroll.SetContent(&content);
}

double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) * 1e-3;
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

enum class Change { Nothing, OneText, Everything };

// One frame of UI work, layout and draw list: with nothing changed on the canvas, with one
// text changed, and with the whole canvas marked changed (what every frame cost before the
// canvas kept its work).
void CanvasFrame(benchmark::State& state) {
    const auto change = static_cast<Change>(state.range(0));
    World world;
    world.Log().SetStderrLevel(LogType::Error);
    UiSystem& ui = world.Module<UiSystem>();
    ui.SetScreenSize({1080, 1920});
    BuildScreen(world);
    world.Step(1.0f / 60);  // lays text out and fills the atlas once
    Canvas& canvas = *ui.Canvases().front();
    Text& level = *world.FindObject("Level")->GetComponent<Text>();
    std::vector<double> times;
    int frame = 0;
    for (auto _ : state) {
        const double start = ThreadMicroseconds();
        if (change == Change::OneText) level.SetText(++frame % 2 ? "8" : "7");
        if (change == Change::Everything) canvas.MarkChanged();
        ui.UpdateLayout();
        benchmark::DoNotOptimize(ui.BuildDrawList().Vertices().data());
        times.push_back(ThreadMicroseconds() - start);
    }
    state.counters["median_us"] = Median(times);
    state.counters["vertices"] = static_cast<double>(ui.DrawList().Vertices().size());
    state.counters["batches"] = static_cast<double>(ui.DrawList().Batches().size());
    if (change == Change::Nothing)
        benchsupport::Goal("UI frame, nothing changed on a 50-graphic canvas", Median(times), 5,
                           "us");
}
BENCHMARK(CanvasFrame)->ArgName("nothing_text_all")->Arg(0)->Arg(1)->Arg(2);

void ClipRadialFills(benchmark::State& state) {
    UiMesh fills, out;
    for (int i = 0; i < 32; ++i) {
        AppendFilledImage(fills, {float(i * 20), 0, 60, 60}, {0, 0}, {1, 1}, Color::White(),
                          {FillMethod::Radial360, FillOrigin::Top, 0.3f + 0.02f * i, true});
    }
    const engine::Rect mask{100, 10, 400, 40};
    for (auto _ : state) {
        out.Clear();
        ClipMesh(fills, mask, out);
        benchmark::DoNotOptimize(out.vertices.data());
    }
    state.counters["triangles in"] = static_cast<double>(fills.indices.size() / 3);
}
BENCHMARK(ClipRadialFills);

}  // namespace

BENCHMARK_MAIN_WITH_GOALS();
