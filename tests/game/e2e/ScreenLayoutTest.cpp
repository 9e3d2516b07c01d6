// The game's screens on phones and tablets of every shape, with and without a notch: at each
// moment a player sees, everything the UI draws lies on the screen and inside the safe area,
// every label's text fits its box, and no label runs into another element. Read from the UI's
// own rectangles, not from pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiNames.h"
#include "engine/ui/UiSystem.h"

namespace e2e {
namespace {

struct Drawn {
    std::string path;
    engine::Rect rect;  // screen pixels, after the masks above it
    engine::SceneObject* object;
    bool text;
    bool solid;  // an opaque enough image that a label over it would be hard to read
};

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 1;  // a pixel of rounding at the edges
    return inner.XMin() >= outer.XMin() - kSlack && inner.YMin() >= outer.YMin() - kSlack &&
           inner.XMax() <= outer.XMax() + kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kSlack = 1;
    return a.XMin() < b.XMax() - kSlack && b.XMin() < a.XMax() - kSlack &&
           a.YMin() < b.YMax() - kSlack && b.YMin() < a.YMax() - kSlack;
}

bool IsAncestor(const engine::SceneObject& maybe, const engine::SceneObject& of) {
    for (const engine::Transform* t = of.GetTransform().Parent(); t; t = t->Parent())
        if (&t->Owner() == &maybe) return true;
    return false;
}

bool Under(const std::string& path, const std::string& part) {
    return path.find("/" + part + "/") != std::string::npos || path.find(part + "/") == 0;
}

class ScreenLayout : public ProgramFixture {
protected:
    // What the UI draws this frame, backdrops that cover the whole screen left out.
    std::vector<Drawn> Visible() {
        auto& ui = run->world->Module<engine::UiSystem>();
        const engine::Vec2i size = ui.ScreenSize();
        const engine::Rect screen{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
        std::vector<Drawn> found;
        ui.Walk([&](engine::SceneObject& object, const engine::UiParts& parts,
                    const engine::UiNodeState& state) {
            engine::Graphic* graphic = parts.graphic;
            if (!graphic || !graphic->Enabled()) return;
            if (parts.mask && parts.mask->Enabled() && !parts.mask->ShowMaskGraphic()) return;
            const float alpha = state.alpha * graphic->GetColor().a;
            auto* text = dynamic_cast<engine::Text*>(graphic);
            if (alpha < 0.05f || (text && text->GetText().empty())) return;
            auto* rect = engine::RectTransform::Of(&object.GetTransform());
            if (!rect) return;
            engine::Rect r = rect->WorldRect();
            if (state.clipped) {
                const float x0 = std::max(r.XMin(), state.clip.XMin());
                const float y0 = std::max(r.YMin(), state.clip.YMin());
                const float x1 = std::min(r.XMax(), state.clip.XMax());
                const float y1 = std::min(r.YMax(), state.clip.YMax());
                if (x1 <= x0 || y1 <= y0) return;  // scrolled out of view
                r = {x0, y0, x1 - x0, y1 - y0};
            }
            if (r.width < 1 || r.height < 1) return;  // shrunk away
            if (Inside(screen, r)) return;            // a backdrop
            found.push_back(
                {engine::ObjectPath(object), r, &object, text != nullptr, !text && alpha >= 0.5f});
            if (text) CheckTextFits(*text, found.back().path);
        });
        return found;
    }

    void CheckTextFits(engine::Text& text, const std::string& path) {
        engine::Font* font = text.ResolvedFont();
        ASSERT_NE(font, nullptr) << path;
        auto* rect = engine::RectTransform::Of(&text.GetTransform());
        engine::TextLayout layout;
        layout.Layout(*font, text.GetText(), rect->GetRect(), text.Settings());
        EXPECT_TRUE(layout.Fits())
            << "'" << text.GetText() << "' does not fit " << path << " (" << rect->GetRect().width
            << " x " << rect->GetRect().height << " units)";
    }

    // Everything on screen inside the safe area; labels clear of every other element but the
    // ones they stand on. The rating label pops up over the house wherever the block lands, so
    // only the first rule holds for it.
    void CheckFrame(const std::string& moment) {
        SCOPED_TRACE(moment);
        const engine::Rect safe = run->world->Module<engine::UiSystem>().SafeArea();
        const std::vector<Drawn> drawn = Visible();
        EXPECT_FALSE(drawn.empty());
        for (const Drawn& d : drawn) {
            EXPECT_TRUE(Inside(d.rect, safe))
                << d.path << " at " << d.rect.XMin() << ".." << d.rect.XMax() << " x "
                << d.rect.YMin() << ".." << d.rect.YMax() << " leaves the safe area " << safe.YMin()
                << ".." << safe.YMax();
        }
        for (const Drawn& label : drawn) {
            if (!label.text || Under(label.path, "RatePage")) continue;
            for (const Drawn& other : drawn) {
                if (&other == &label || !(other.text || other.solid)) continue;
                if (IsAncestor(*other.object, *label.object) ||
                    IsAncestor(*label.object, *other.object) || Under(other.path, "RatePage"))
                    continue;
                // Captions inside one button stand together.
                if (other.text &&
                    other.object->GetTransform().Parent() == label.object->GetTransform().Parent())
                    continue;
                EXPECT_FALSE(Overlap(label.rect, other.rect))
                    << label.path << " runs into " << other.path;
            }
        }
    }
};

struct Phone {
    const char* window;
    const char* safeArea;
};

// 9:16 without a notch, 9:20 with a deep notch and a home bar, 3:4 with small insets.
const Phone kPhones[] = {{"540x960", "0,0"}, {"1080x2400", "200,150"}, {"1536x2048", "60,40"}};

TEST_F(ScreenLayout, EveryPageFitsTheSafeAreaOnEveryScreenShape) {
    for (const Phone& phone : kPhones) {
        SCOPED_TRACE(std::string(phone.window) + " safe area " + phone.safeArea);
        gametest::DataFolder fresh;
        run.reset();
        run = std::make_unique<InProcessProgram>(
            fresh.Path(),
            std::vector<std::string>{"--autoplay", "--window", phone.window, "--safe-area",
                                     phone.safeArea, "--seed", "3", "--frames", "100000"});
        ASSERT_TRUE(run->Ready()) << run->Error();
        ReachTapToStart();
        RunSeconds(0.5f);  // the tutorial has grown in
        CheckFrame("tap to start, tutorial shown");
        ASSERT_TRUE(RunUntil("block_landed", "rating", "PERFECT", 40));
        RunSeconds(0.25f);  // the rating label at full size
        CheckFrame("a rating over the house");
        ASSERT_TRUE(RunUntil("page_shown", "page", "Win", 120));
        RunSeconds(0.5f);
        CheckFrame("win page");
        ASSERT_TRUE(RunUntil("ad_shown", "kind", "interstitial", 20));
        RunSeconds(4);
        CheckFrame("interstitial");
    }
}

TEST_F(ScreenLayout, TheLosePageFitsTheSafeArea) {
    for (const Phone& phone : {kPhones[0], kPhones[1]}) {
        SCOPED_TRACE(std::string(phone.window) + " safe area " + phone.safeArea);
        gametest::DataFolder fresh;
        run.reset();
        run = std::make_unique<InProcessProgram>(
            fresh.Path(), std::vector<std::string>{"--taps", "random", "--window", phone.window,
                                                   "--safe-area", phone.safeArea, "--ads", "off",
                                                   "--seed", "5", "--frames", "100000"});
        ASSERT_TRUE(run->Ready()) << run->Error();
        ReachTapToStart();
        ASSERT_TRUE(RunUntil("page_shown", "page", "Lose", 180));
        RunSeconds(0.5f);
        CheckFrame("lose page");
    }
}

}  // namespace
}  // namespace e2e
