// The game's screens as a player meets them, photographed: the game runs in this process on an
// offscreen surface, plays itself, and at each moment (tap to start, mid-build, a rating label,
// the win turntable, the lose page) writes the frame as PNG under OUT/WxH/, in every scenery
// (test ads off, so no interstitial hides a page).
// For every label on screen it measures the contrast of the text against what surrounds its
// glyphs in that picture and writes the figures to OUT/contrast-WxH.tsv.
//
//   cranehouse-screens --window WxH [--safe-area T,B] [--msaa 0|4] [--level N] [--out DIR]
//                      [--assets DIR]
//   cranehouse-screens --sheet OUT.png --columns N --height H IN.png...   (a contact sheet)
//
// scripts/screenshots runs it over every phone size and makes the sheets.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppLifecycle.h"
#include "engine/app/Application.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Png.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNames.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/UIController.h"
#include "game/contracts/DataContainer.h"
#include "game/core/BlockContainer.h"
#include "game/core/BuildBlock.h"
#include "game/core/BuildStruct.h"
#include "game/core/CheatManager.h"
#include "game/core/Crane.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayController.h"
#include "game/core/Level.h"
#include "game/core/WorldManager.h"
#include "game/interior/BackgroundController.h"
#include "game/screens/TutorialPanel.h"
#include "game/services/GameOptions.h"
#include "game/services/ProgramSetup.h"

namespace fs = std::filesystem;
using game::Enums::GameStateType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxWait = 60 * 240;  // frames any one moment may take to come

struct Options {
    std::string window = "540x960";
    std::string safeArea = "0,0";
    std::string msaa = "4";
    int level = 1;
    fs::path out = "screens";
    fs::path assets = "assets";
    // --sheet
    fs::path sheet;
    int columns = 5;
    int height = 240;
    std::vector<fs::path> inputs;
};

// A label as drawn this frame: where, which colour, how big.
struct Label {
    std::string path, text;
    engine::Rect rect;  // screen pixels
    engine::Color color;
    float fontPixels;
};

// Relative luminance of an sRGB colour, 0..1.
float Luminance(float r, float g, float b) {
    auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}
float Luminance(const engine::Rgba8& p) {
    return Luminance(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f);
}
float Ratio(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// The text's colour against what lies around its glyphs: the glyphs are the pixels of the
// label's colour inside its rect; the surround is the ring of pixels just outside them (past the
// anti-aliased edge), where an outline or shadow lies, or the scenery when there is none. The
// figure is the contrast with the median surround luminance; 0 when no glyph is found.
float MeasureContrast(const engine::Image& image, const Label& label) {
    const int x0 = std::max(0, static_cast<int>(std::floor(label.rect.XMin())));
    const int y0 = std::max(0, static_cast<int>(std::floor(label.rect.YMin())));
    const int x1 = std::min(image.width, static_cast<int>(std::ceil(label.rect.XMax())));
    const int y1 = std::min(image.height, static_cast<int>(std::ceil(label.rect.YMax())));
    if (x1 <= x0 || y1 <= y0) return 0;
    const int w = x1 - x0, h = y1 - y0;
    const engine::Rgba8 fill{static_cast<uint8_t>(std::lround(label.color.r * 255)),
                             static_cast<uint8_t>(std::lround(label.color.g * 255)),
                             static_cast<uint8_t>(std::lround(label.color.b * 255)), 255};
    std::vector<uint8_t> glyph(static_cast<size_t>(w) * h);
    int glyphs = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Rgba8 p = image.Pixel(x0 + x, y0 + y);
            const int d =
                std::max({std::abs(p.r - fill.r), std::abs(p.g - fill.g), std::abs(p.b - fill.b)});
            if (d <= 24) {
                glyph[static_cast<size_t>(y) * w + x] = 1;
                ++glyphs;
            }
        }
    if (glyphs < 20) return 0;
    // The ring: more than one pixel (the soft edge) and at most `reach` from a glyph pixel.
    const int reach = std::max(2, static_cast<int>(std::lround(label.fontPixels * 0.05f)));
    std::vector<float> ring;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (glyph[static_cast<size_t>(y) * w + x]) continue;
            int nearest = reach + 1;
            for (int dy = -reach; dy <= reach && nearest > 1; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int gx = x + dx, gy = y + dy;
                    if (gx < 0 || gy < 0 || gx >= w || gy >= h) continue;
                    if (glyph[static_cast<size_t>(gy) * w + gx])
                        nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
                }
            if (nearest >= 2 && nearest <= reach)
                ring.push_back(Luminance(image.Pixel(x0 + x, y0 + y)));
        }
    if (ring.empty()) return 0;
    std::nth_element(ring.begin(), ring.begin() + ring.size() / 2, ring.end());
    return Ratio(Luminance(fill), ring[ring.size() / 2]);
}

// The labels the UI draws this frame, whole (not shrunk by an animation) and not faded.
std::vector<Label> VisibleLabels(engine::World& world) {
    std::vector<Label> labels;
    world.Module<engine::UiSystem>().Walk([&](engine::SceneObject& object,
                                              const engine::UiParts& parts,
                                              const engine::UiNodeState& state) {
        auto* text = dynamic_cast<engine::Text*>(parts.graphic);
        if (!text || !text->Enabled() || text->GetText().empty()) return;
        if (state.alpha * text->GetColor().a < 0.9f) return;
        auto* rect = engine::RectTransform::Of(&object.GetTransform());
        if (!rect) return;
        const engine::Rect r = rect->WorldRect();
        const float scale = r.width / std::max(1.0f, rect->GetRect().width);
        if (scale < 0.01f) return;
        // The label's own scale (a rating growing in) is in the rect; whole means the
        // canvas's scale only.
        if (std::abs(object.GetTransform().LocalScale().x - 1) > 0.05f) return;
        std::string line = text->GetText();
        std::replace(line.begin(), line.end(), '\n', ' ');
        labels.push_back({engine::ObjectPath(object), line, r, text->GetColor(),
                          text->FontSize() * state.canvasScale});
    });
    return labels;
}

game::Crane* CraneOf();
bool InState(GameStateType state);

class Session {
public:
    Session(const Options& options, const fs::path& dataDir, int scenery)
        : _options(options), _scenery(scenery) {
        const std::string level = std::to_string(options.level);
        std::vector<std::string> line = {"cranehouse",
                                         "--offscreen",
                                         "--autoplay",
                                         "--window",
                                         options.window,
                                         "--safe-area",
                                         options.safeArea,
                                         "--msaa",
                                         options.msaa,
                                         "--level",
                                         level,
                                         "--frames",
                                         "100000000",
                                         "--ads",
                                         "off",
                                         "--seed",
                                         "11",
                                         "--data-dir",
                                         dataDir.string(),
                                         "--assets",
                                         options.assets.string()};
        std::vector<const char*> argv;
        for (const std::string& word : line) argv.push_back(word.c_str());
        auto gameOptions = std::make_shared<game::GameOptions>();
        engine::AppOptions app = engine::ParseCommandLine(
            static_cast<int>(argv.size()), argv.data(), game::GameProgram(), gameOptions.get());
        if (app.exitNow) {
            _error = "bad --window, --safe-area or --msaa";
            return;
        }
        world = std::make_unique<engine::World>(11);
        world->SetDataDir(app.dataDir);
        world->Log().SetStderrLevel(engine::LogType::Error);
        _app = &world->AddModule<engine::Application>(app, gameOptions);
        world->AddModule<engine::Trace>();
        world->Module<engine::Input>();
        world->AddModule<engine::AppLifecycle>();
        engine::RegisterRenderComponents(*world);
        engine::Graphics& graphics = world->Module<engine::Graphics>();
        graphics.SetScreenSize({app.windowWidth, app.windowHeight});
        auto context = engine::GraphicsContext::CreateOffscreen(
            app.windowWidth, app.windowHeight, engine::OffscreenBackend::Auto, app.msaa);
        if (!context) {
            _error = context.ErrorMessage();
            return;
        }
        if (auto attached = graphics.AttachContext(std::move(context.Value())); !attached) {
            _error = attached.ErrorMessage();
            return;
        }
        // Only the photographed frames are drawn: a big screen's frames cost seconds here.
        graphics.SetDrawOnlyCaptures(true);
        if (auto ready = game::SetupProgram(*world, *_app); !ready) _error = ready.ErrorMessage();
    }

    const std::string& Error() const { return _error; }

    // One frame; the block is dropped as a good player would: when it swings over its place
    // (or after a few seconds of swinging, whatever).
    void Step() {
        world->Step(kFrame);
        game::GameManager* gm = game::GameManager::Instance();
        if (gm && gm->CheatManager()) gm->CheatManager()->SetIsAutoBuild(false);
        game::Crane* crane = CraneOf();
        if (!crane || !crane->IsCanThrowBlock() || !InState(GameStateType::Gameplay)) {
            swinging = 0;
            return;
        }
        ++swinging;
        if (holdThrow) return;
        game::BlockContainer* held = crane->CurrentBlockContainer();
        game::Level* level = gm->WorldManager() ? gm->WorldManager()->CurrentLevel() : nullptr;
        const engine::Transform* target = held && held->CraneArrowCenter
                                              ? held->CraneArrowCenter.Get()
                                              : (level ? level->CenterizePoint() : nullptr);
        if (!held || !held->Block || !target) return;
        engine::Vec3 off = held->Block->GetTransform().Position() - target->Position();
        off.y = 0;
        if (engine::Magnitude(off) < 0.06f || swinging > 60 * 4)
            gm->GameplayController()->ThrowBlock();
    }

    // Frames until `done` holds; false (with the error set) when it does not come.
    bool Until(const char* what, const std::function<bool()>& done) {
        for (int i = 0; i < kMaxWait; ++i) {
            Step();
            if (done()) {
                if (std::getenv("CRANEHOUSE_SCREENS_DEBUG"))
                    std::fprintf(stderr, "%s after %d frames\n", what, i + 1);
                return true;
            }
        }
        _error = fmt::format("no {} within {} s", what, kMaxWait / 60);
        return false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }

    // Draws the next frame into `file` and measures its labels; false on failure.
    bool Capture(const fs::path& file, const std::string& moment, std::ofstream& contrast) {
        engine::Graphics& graphics = world->Module<engine::Graphics>();
        graphics.CaptureNextFrame(file);
        Step();
        if (!graphics.LastCapture() || !graphics.LastCapture()->Ok()) {
            _error = "the frame could not be written to " + file.string();
            return false;
        }
        auto image = engine::ReadPng(file);
        if (!image) {
            _error = image.ErrorMessage();
            return false;
        }
        for (const Label& label : VisibleLabels(*world)) {
            const float ratio = MeasureContrast(image.Value(), label);
            if (ratio <= 0) continue;  // no glyph of its colour to be seen (covered)
            contrast << fmt::format("{}\t{}\t{}\t{}\t{}\t{:.1f}\n", _options.window, SceneryName(),
                                    moment, label.path, label.text, ratio);
        }
        std::printf("%s\n", file.string().c_str());
        return true;
    }

    std::string SceneryName() const {
        game::GameManager* gm = game::GameManager::Instance();
        game::BackgroundController* backgrounds = gm ? gm->BackgroundController() : nullptr;
        if (!backgrounds || backgrounds->Backgrounds().empty())
            return "Scenery" + std::to_string(_scenery);
        const auto& list = backgrounds->Backgrounds();
        return list[static_cast<size_t>(_scenery) % list.size()].Name;
    }

    int SceneryCount() const {
        game::GameManager* gm = game::GameManager::Instance();
        game::BackgroundController* backgrounds = gm ? gm->BackgroundController() : nullptr;
        return backgrounds ? static_cast<int>(backgrounds->Backgrounds().size()) : 0;
    }

    void ShowScenery() {
        game::GameManager* gm = game::GameManager::Instance();
        if (game::DataContainer* data = game::GameManager::Data())
            data->SetBackgroundIndex(_scenery);
        if (gm && gm->BackgroundController()) gm->BackgroundController()->LoadCurrentBackground();
    }

    std::unique_ptr<engine::World> world;
    int swinging = 0;        // frames the current block has swung
    bool holdThrow = false;  // let it swing (for a picture of it)

private:
    const Options& _options;
    int _scenery;
    engine::Application* _app = nullptr;
    std::string _error;
};

int Blocks(game::Level& level) {
    int blocks = 0;
    for (game::StructContainer& s : level.StructContainers())
        if (s.BuildStruct) blocks += static_cast<int>(s.BuildStruct->BlockContainers().size());
    return blocks;
}

game::Crane* CraneOf() {
    game::GameManager* gm = game::GameManager::Instance();
    return gm && gm->GameplayController() ? gm->GameplayController()->Crane() : nullptr;
}
size_t Landed() {
    game::Crane* crane = CraneOf();
    return crane ? crane->SettedBlocks().size() : 0;
}
bool PageIs(game::PageType page) {
    dravent::UIController* ui = dravent::UIController::Instance();
    return ui && ui->GetCurrentPageType() == page;
}
bool InState(GameStateType state) {
    game::GameManager* gm = game::GameManager::Instance();
    return gm && gm->CurrentGameState() == state;
}

// Every moment of one scenery. Returns the number of sceneries there are (0 on failure).
int Shoot(const Options& options, int scenery, std::ofstream& contrast) {
    const fs::path data =
        fs::temp_directory_path() /
        fmt::format("cranehouse-screens-{}-{}-{}", ::getpid(), options.window, scenery);
    fs::remove_all(data);
    fs::create_directories(data);
    int count = 0;
    {
        Session run(options, data, scenery);
        auto fail = [&] {
            std::fprintf(stderr, "cranehouse-screens: %s, scenery %d: %s\n", options.window.c_str(),
                         scenery, run.Error().c_str());
            return 0;
        };
        if (!run.Error().empty()) return fail();
        const fs::path folder = options.out / options.window;
        fs::create_directories(folder);
        if (!run.Until("tap-to-start page", [] { return InState(GameStateType::TapToStart); }))
            return fail();
        count = run.SceneryCount();
        run.ShowScenery();
        const std::string name = run.SceneryName();
        auto file = [&](const char* moment) { return folder / (name + "-" + moment + ".png"); };
        // The stand-in closes the tutorial first; the page is seen whole once it has shrunk.
        auto* tutorial = run.world->FindComponent<game::TutorialPanel>(true);
        if (!run.Until("closed tutorial",
                       [&] { return !tutorial || !tutorial->Owner().ActiveInHierarchy(); }))
            return fail();
        run.Frames(4);
        if (!run.Capture(file("1-tap-to-start"), "tap-to-start", contrast)) return fail();

        if (!run.Until("play", [] { return InState(GameStateType::Gameplay); })) return fail();
        game::Level* level = game::GameManager::Instance()->WorldManager()->CurrentLevel();
        const size_t half = level ? static_cast<size_t>(Blocks(*level) / 2) : 1;
        if (!run.Until("mid-build swing", [&] { return Landed() >= half && run.swinging > 0; }))
            return fail();
        run.holdThrow = true;
        run.Frames(30);
        if (!run.Capture(file("2-mid-build"), "mid-build", contrast)) return fail();
        run.holdThrow = false;
        const size_t before = Landed();
        if (!run.Until("a landing", [&] { return Landed() > before; })) return fail();
        run.Frames(14);  // grown, not yet shrinking
        if (!run.Capture(file("3-rating"), "rating", contrast)) return fail();

        if (!run.Until("win page", [] { return PageIs(game::PageType::Win); })) return fail();
        run.Frames(12);  // before the stand-in's reaction presses on
        if (!run.Capture(file("4-win"), "win", contrast)) return fail();

        // The next level, behind the interstitial the stand-in closes; lost at its first swing.
        if (!run.Until("next level", [] {
                game::Crane* crane = CraneOf();
                return InState(GameStateType::Gameplay) && crane && crane->IsCanThrowBlock() &&
                       PageIs(game::PageType::Gameplay);
            }))
            return fail();
        run.Frames(30);
        game::GameManager::Instance()->SetCurrentGameState(GameStateType::Lose);
        run.Frames(15);
        if (!run.Capture(file("5-lose"), "lose", contrast)) return fail();
    }
    fs::remove_all(data);
    return count;
}

// Thumbnails of the inputs, `columns` to a row, each `height` pixels high, on a dark ground.
int Sheet(const Options& options) {
    std::vector<engine::Image> thumbs;
    int cellWidth = 0;
    for (const fs::path& input : options.inputs) {
        auto image = engine::ReadPng(input);
        if (!image) {
            std::fprintf(stderr, "cranehouse-screens: %s\n", image.ErrorMessage().c_str());
            return 1;
        }
        const engine::Image& full = image.Value();
        engine::Image thumb;
        thumb.height = options.height;
        thumb.width = std::max(1, full.width * options.height / std::max(1, full.height));
        thumb.rgba.resize(static_cast<size_t>(thumb.width) * thumb.height * 4);
        // A box filter: each thumbnail pixel is the mean of the pixels it covers.
        for (int y = 0; y < thumb.height; ++y)
            for (int x = 0; x < thumb.width; ++x) {
                const int sx0 = x * full.width / thumb.width,
                          sx1 = std::max(sx0 + 1, (x + 1) * full.width / thumb.width);
                const int sy0 = y * full.height / thumb.height,
                          sy1 = std::max(sy0 + 1, (y + 1) * full.height / thumb.height);
                unsigned sum[3] = {0, 0, 0}, n = 0;
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx) {
                        const engine::Rgba8 p = full.Pixel(sx, sy);
                        sum[0] += p.r;
                        sum[1] += p.g;
                        sum[2] += p.b;
                        ++n;
                    }
                thumb.SetPixel(x, y,
                               {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                                static_cast<uint8_t>(sum[2] / n), 255});
            }
        cellWidth = std::max(cellWidth, thumb.width);
        thumbs.push_back(std::move(thumb));
    }
    if (thumbs.empty()) return 1;
    constexpr int kGap = 8;
    const int columns = std::max(1, options.columns);
    const int rows = (static_cast<int>(thumbs.size()) + columns - 1) / columns;
    engine::Image sheet;
    sheet.width = columns * (cellWidth + kGap) + kGap;
    sheet.height = rows * (options.height + kGap) + kGap;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) sheet.SetPixel(x, y, {32, 34, 40, 255});
    for (size_t i = 0; i < thumbs.size(); ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int left = kGap + column * (cellWidth + kGap) + (cellWidth - thumbs[i].width) / 2;
        // Rows run top to bottom; image rows count from the bottom.
        const int bottom = sheet.height - (row + 1) * (options.height + kGap);
        for (int y = 0; y < thumbs[i].height; ++y)
            for (int x = 0; x < thumbs[i].width; ++x)
                sheet.SetPixel(left + x, bottom + y, thumbs[i].Pixel(x, y));
    }
    if (auto written = engine::WritePng(options.sheet, sheet); !written) {
        std::fprintf(stderr, "cranehouse-screens: %s\n", written.ErrorMessage().c_str());
        return 1;
    }
    std::printf("%s\n", options.sheet.string().c_str());
    return 0;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--window")
            o.window = value();
        else if (arg == "--safe-area")
            o.safeArea = value();
        else if (arg == "--msaa")
            o.msaa = value();
        else if (arg == "--level")
            o.level = std::atoi(value().c_str());
        else if (arg == "--out")
            o.out = value();
        else if (arg == "--assets")
            o.assets = value();
        else if (arg == "--sheet")
            o.sheet = value();
        else if (arg == "--columns")
            o.columns = std::atoi(value().c_str());
        else if (arg == "--height")
            o.height = std::atoi(value().c_str());
        else if (!arg.empty() && arg[0] != '-' && !o.sheet.empty())
            o.inputs.emplace_back(arg);
        else {
            std::fprintf(stderr, "cranehouse-screens: unknown argument '%s'\n", arg.c_str());
            return false;
        }
    }
    if (!o.sheet.empty() && (o.inputs.empty() || o.height < 16 || o.columns < 1)) {
        std::fprintf(stderr,
                     "cranehouse-screens: --sheet wants pictures, --columns >= 1 and "
                     "--height >= 16\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;
    if (!options.sheet.empty()) return Sheet(options);
    fs::create_directories(options.out);
    std::ofstream contrast(options.out / ("contrast-" + options.window + ".tsv"));
    contrast << "screen\tscenery\tmoment\tlabel\ttext\tcontrast\n";
    const int sceneries = Shoot(options, 0, contrast);
    if (sceneries == 0) return 1;
    for (int s = 1; s < sceneries; ++s)
        if (Shoot(options, s, contrast) == 0) return 1;
    return 0;
}
