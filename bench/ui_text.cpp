// Text: laying out a label (the per-change cost of a Text), with best fit, and decoding UTF-8.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace {

const char* kLabel = "Tap anywhere to drop the block on the growing house";

// Both objects are made on the first call and then reused. The library is built first because the
// font is loaded from it, and statics are destroyed in reverse order, so the font goes before its
// library. A failed load aborts, so a caller always gets a usable reference.
engine::Font& SharedFont() {
    static std::unique_ptr<engine::FontLibrary> library = [] {
        auto made = engine::FontLibrary::Create();
        if (!made) std::abort();
        return std::move(made).Value();
    }();
    static std::unique_ptr<engine::Font> font = [] {
        auto made = library->LoadSystemFont("DejaVu Sans");
        if (!made) std::abort();
        return std::move(made).Value();
    }();
    return *font;
}

// range(0): 0 plain, 1 best fit between 10 and 60.
void LayoutLabel(benchmark::State& state) {
    engine::Font& font = SharedFont();
    engine::TextSettings settings;
    settings.fontSize = 40;
    settings.bestFit = state.range(0) != 0;
    settings.minSize = 10;
    settings.maxSize = 60;
    settings.alignment = engine::Alignment::MiddleCenter;
    engine::TextLayout layout;
    const engine::Rect box{0, 0, 500, 160};
    layout.Layout(font, kLabel, box, settings);  // glyphs rasterised once, before timing
    for (auto _ : state) {
        layout.Layout(font, kLabel, box, settings);
        benchmark::DoNotOptimize(layout.Quads().data());
    }
    state.counters["glyphs"] = static_cast<double>(layout.Quads().size());
}
BENCHMARK(LayoutLabel)->Arg(0)->Arg(1);

void DecodeUtf8(benchmark::State& state) {
    std::string text;
    // Each pass adds 18 characters in 27 bytes, mixing sequences of one, two, three and four
    // bytes, so every UTF-8 length is decoded; 64 passes give 1728 bytes.
    for (int i = 0; i < 64; ++i) text += "Ünïcödé crane \xE2\x82\xAC \xF0\x9F\x8F\xA0 ";
    std::u32string out;
    for (auto _ : state) {
        engine::DecodeUtf8(text, out);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput counts the encoded bytes read, not the code points written to out.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(DecodeUtf8);

}  // namespace

BENCHMARK_MAIN();
