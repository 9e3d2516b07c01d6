/*
 * Draws small UI scenes in an offscreen context and judges the picture by counting pixels that
 * pass a colour test. Open comes first in each test, since it attaches the context and makes the
 * camera whose plain background the canvases are drawn over; the test then builds its canvas, and
 * Shot runs a frame and reads the pixels back. Expected areas are in pixels with y growing
 * upwards, worked out from the canvas's reference resolution: one unit is a pixel in the small
 * tests and half a pixel in the demo.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Png.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

// Canvases drawn over a camera's picture in an offscreen context, read back as pixels.
class UiRenderTest : public enginetest::UiFixture {
protected:
    void Open(int width, int height, const Color& background) {
        auto context = GraphicsContext::CreateOffscreen(width, height);
        ASSERT_TRUE(context) << context.ErrorMessage();
        Graphics& graphics = world.Module<Graphics>();
        ASSERT_TRUE(graphics.AttachContext(std::move(context).Value()));
        Camera& camera = Make("Camera").AddComponent<Camera>();
        camera.SetClearFlags(ClearFlags::SolidColor);
        camera.SetBackgroundColor(background);
    }
    // Runs a frame first, so changes made since the last picture are in this one. A failed
    // readback is recorded with EXPECT, as ASSERT cannot leave a function that returns a value,
    // and gives a default image.
    engine::Image Shot() {
        Frames(1);
        auto shot = world.Module<Graphics>().Screenshot();
        EXPECT_TRUE(shot) << (shot ? "" : shot.ErrorMessage());
        return shot ? std::move(shot).Value() : engine::Image{};
    }
    // The area is half open: {70, 465, 400, 1} reads x 70 to 469 in row 465 alone. It is not
    // clipped to the picture, so callers must keep it inside.
    static int Count(const engine::Image& image, const Rect& area, bool (*match)(Rgba8)) {
        int count = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.YMax()); ++y) {
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.XMax()); ++x) {
                count += match(image.Pixel(x, y));
            }
        }
        return count;
    }
    static bool Red(Rgba8 p) { return p.r > 200 && p.g < 60 && p.b < 60; }
    static bool Bright(Rgba8 p) { return p.r > 180 && p.g > 180 && p.b > 180; }
    static bool Green(Rgba8 p) { return p.g > 150 && p.r < 100 && p.b < 100; }
    // Lighter than any of the demo's dark panels.
    static bool Lit(Rgba8 p) { return p.r + p.g + p.b > 400; }
};

TEST_F(UiRenderTest, HalfFillLightsHalfTheRect) {
    Open(200, 200, Color::Black());
    Canvas& canvas = MakeCanvas("Canvas");
    ASSERT_TRUE(canvas.Scaler().SetReferenceResolution({200, 200}));
    UiImage& image = MakeWith<UiImage>("Fill", canvas.GetTransform(), {20, 40}, {160, 80});
    image.SetColor(Color::Red());
    image.SetType(ImageType::Filled);
    image.SetFillAmount(0.5f);
    const Rect whole{20, 40, 160, 80};
    const struct {
        FillMethod method;
        FillOrigin origin;
        Rect lit;  // where the half must be
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, {20, 40, 80, 80}},
        {FillMethod::Vertical, FillOrigin::Top, {20, 80, 160, 40}},
        {FillMethod::Radial360, FillOrigin::Top, {100, 40, 80, 80}},  // clockwise: the right
    };
    for (const auto& c : cases) {
        image.SetFillMethod(c.method);
        ASSERT_TRUE(image.SetFillOrigin(c.origin));
        const engine::Image shot = Shot();
        const int lit = Count(shot, whole, Red);
        EXPECT_NEAR(lit, 160 * 80 / 2, 160 * 80 / 50) << static_cast<int>(c.method);
        // The count above allows 256 pixels either side of 6400. This one ties down the place: no
        // more than 160 lit pixels, one row of the image, may lie outside the expected half.
        EXPECT_NEAR(Count(shot, c.lit, Red), lit, 160) << static_cast<int>(c.method);
        EXPECT_EQ(Count(shot, {0, 0, 200, 30}, Red), 0);  // nothing outside the rect
    }
}

TEST_F(UiRenderTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    Open(100, 100, Color::Black());
    Canvas& low = MakeCanvas("Low", 0);
    Canvas& high = MakeCanvas("High", 1);
    for (Canvas* c : {&low, &high}) ASSERT_TRUE(c->Scaler().SetReferenceResolution({100, 100}));
    MakeWith<UiImage>("Red", low.GetTransform(), {0, 0}, {60, 100}).SetColor(Color::Red());
    MakeWith<UiImage>("Green", high.GetTransform(), {40, 0}, {60, 100}).SetColor({0, 1, 0, 1});
    engine::Image shot = Shot();
    // Red covers x 0 to 60 and green 40 to 100, so x 50 shows which canvas is on top and x 20
    // shows that red is drawn at all.
    EXPECT_TRUE(Green(shot.Pixel(50, 50)));
    EXPECT_TRUE(Red(shot.Pixel(20, 50)));
    // Below Low's 0, so the same pixel must turn red with nothing else changed.
    high.SetSortOrder(-1);
    shot = Shot();
    EXPECT_TRUE(Red(shot.Pixel(50, 50)));
}

// Glyphs first needed after the atlas went to the GPU still reach it.
TEST_F(UiRenderTest, TextChangedLaterShowsItsNewGlyphs) {
    Open(200, 100, Color::Black());
    Canvas& canvas = MakeCanvas("Canvas");
    ASSERT_TRUE(canvas.Scaler().SetReferenceResolution({200, 100}));
    Text& text = MakeWith<Text>("Text", canvas.GetTransform(), {0, 0}, {200, 100});
    ASSERT_TRUE(text.SetFontSize(40));
    text.SetText("ii");
    // This picture has to be taken before the text changes: it draws the two i's, so the W's are
    // new to an atlas already in use.
    const int before = Count(Shot(), {0, 0, 200, 100}, Bright);
    EXPECT_GT(before, 20);
    text.SetText("iiWWW");
    // Asks for 180 more bright pixels, 60 for each W; glyphs left blank would add none.
    EXPECT_GT(Count(Shot(), {0, 0, 200, 100}, Bright), before + 3 * 60);
}

// The demo screen: a title, a button, a bar filled to 0.6 and a scrolled strip of icons.
// CRANEHOUSE_UI_DEMO names where the picture goes (a temporary folder otherwise).
TEST_F(UiRenderTest, DemoScreen) {
    Open(540, 960, {0.12f, 0.16f, 0.26f, 1});
    Canvas& canvas = MakeCanvas("Canvas");  // reference 1080 x 1920: half a pixel a unit
    Transform& root = canvas.GetTransform();

    Text& title = MakeWith<Text>("Title", root, {0, 1640}, {1080, 200});
    title.SetText("Cranehouse");
    title.SetFontStyle(FontStyle::Bold);
    ASSERT_TRUE(title.SetFontSize(120));
    title.SetAlignment(Alignment::MiddleCenter);

    UiImage& button = MakeWith<UiImage>("Play", root, {290, 1200}, {500, 160});
    // The blue of 0.15 keeps the button's own face from passing Bright, so the count over it sees
    // only the label.
    button.SetColor({0.95f, 0.55f, 0.15f, 1});
    button.Owner().AddComponent<Button>();
    Text& label = MakeWith<Text>("Label", button.GetTransform(), {0, 0}, {500, 160});
    label.SetText("Play");
    ASSERT_TRUE(label.SetFontSize(80));
    label.SetAlignment(Alignment::MiddleCenter);

    UiImage& track = MakeWith<UiImage>("Bar", root, {140, 900}, {800, 60});
    track.SetColor({0.3f, 0.3f, 0.35f, 1});
    UiImage& fill = MakeWith<UiImage>("Fill", track.GetTransform(), {0, 0}, {800, 60});
    fill.SetColor({0.1f, 0.8f, 0.3f, 1});
    fill.SetType(ImageType::Filled);
    fill.SetFillAmount(0.6f);

    // A 16 x 16 icon: a house (a roof on a box) on a clear ground.
    engine::Image pixels(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool box = y >= 2 && y < 9 && x >= 3 && x < 13;
            // The roof narrows as y grows: at y 9 the limit is 5.5, which lights x 2 to 13, and at
            // y 14 it is 0.5, which leaves x 7 and 8.
            const bool roof = y >= 9 && y < 15 && std::abs(x - 7.5f) <= 14.5f - y;
            if (box || roof) pixels.SetPixel(x, y, {255, 255, 255, 255});
        }
    }
    Texture iconTexture(pixels, "icon");
    iconTexture.SetFilter(FilterMode::Point);
    auto iconSprite = Sprite::WholeTexture(iconTexture);

    UiImage& view = MakeWith<UiImage>("Strip", root, {90, 500}, {900, 220});
    view.SetColor({0.2f, 0.24f, 0.36f, 1});
    view.Owner().AddComponent<Mask>();
    // Room for 12 icons of 160, 11 gaps of 20 and 20 at each end: 1920 + 220 + 40 = 2180. The
    // strip is 900 wide, so the mask has to hide the rest.
    RectTransform& content = MakeRect("Content", view.GetTransform(), {0, 0}, {12 * 180 + 20, 220});
    auto& row = content.Owner().AddComponent<HorizontalLayoutGroup>();
    LinearLayoutSettings s;
    s.spacing = 20;
    s.padding = {20, 20, 30, 30};
    row.SetSettings(s);
    for (int i = 0; i < 12; ++i) {
        UiImage& icon = MakeWith<UiImage>("Icon", content, {0, 0}, {160, 160});
        icon.SetSprite(iconSprite.get());
        // The channels add up to at least 1.8, about 459 on the byte scale, so each tint passes
        // Lit at over 400, while the strip's own 0.8 gives 204 and does not.
        icon.SetColor({0.5f + 0.04f * i, 0.9f - 0.05f * i, 0.4f + 0.05f * i, 1});
    }
    ScrollRect& scroll = view.Owner().AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    Frames(1);
    // The content can move 2180 - 900 = 1280 units, and 0.35 of that is 448, which falls inside
    // the third icon, spanning 380 to 540.
    scroll.SetHorizontalNormalizedPosition(0.35f);  // an icon cut by the strip's left edge

    const engine::Image shot = Shot();
    const char* wanted = std::getenv("CRANEHOUSE_UI_DEMO");
    const std::filesystem::path path =
        wanted ? std::filesystem::path(wanted)
               : std::filesystem::path(::testing::TempDir()) / "ui_demo.png";
    // Written before the checks, so there is a picture to look at when one of them fails.
    ASSERT_TRUE(WritePng(path, shot));
    std::printf("demo screen written to %s\n", path.string().c_str());

    // Title ink above the button; the label's ink on the button.
    EXPECT_GT(Count(shot, {0, 820, 540, 100}, Bright), 500);
    EXPECT_GT(Count(shot, {145, 600, 250, 80}, Bright), 200);
    // The bar's fill covers 0.6 of its row (pixel rows 450..480, x 70..470).
    const int green = Count(shot, {70, 465, 400, 1}, Green);
    EXPECT_NEAR(green, 240, 3);
    // Icons show inside the strip and nowhere beside it.
    EXPECT_GT(Count(shot, {45, 250, 450, 110}, Lit), 5 * 1000);
    // The strip covers x 45 to 494; these two areas stop one pixel short of it on either side.
    EXPECT_EQ(Count(shot, {0, 250, 44, 110}, Lit), 0);
    EXPECT_EQ(Count(shot, {496, 250, 44, 110}, Lit), 0);
}

}  // namespace
}  // namespace engine
