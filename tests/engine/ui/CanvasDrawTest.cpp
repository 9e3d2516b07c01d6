/*
 * Builds small trees of images, masks, groups and text, runs a frame and measures the draw list
 * that comes out: order, colours, batches and covered area. Areas are found by turning the list
 * into one mesh and adding up its signed triangles, so a test need not know how an image was
 * split, and overlapping images count once for each layer. Since the list is made during a frame,
 * the tests make their changes first, run Frames and then read it. One test also counts calls to
 * Populate, because an image that was clipped away and one that was never asked for triangles look
 * the same in the list.
 */
#include <gtest/gtest.h>

#include "GeometryTestUtil.h"
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

// An image that counts the times it is asked for its triangles.
class CountingImage final : public UiImage {
    ENGINE_COMPONENT(CountingImage)
public:
    void Populate(UiMeshSink& sink, float pixelsPerUnit) override {
        ++populated;
        // The base still makes the triangles, so counting does not alter the areas the test
        // measures.
        UiImage::Populate(sink, pixelsPerUnit);
    }
    int populated = 0;
};

class CanvasDrawTest : public enginetest::UiFixture {
protected:
    // The draw list as one mesh (for areas and bounds).
    UiMesh Drawn() {
        // Vertices and indices are copied, so the mesh keeps its contents when a later frame
        // changes the draw list.
        UiMesh mesh;
        mesh.vertices = Ui().DrawList().Vertices();
        mesh.indices = Ui().DrawList().Indices();
        return mesh;
    }
};

TEST_F(CanvasDrawTest, SiblingsDrawInOrderAndGroupsMultiplyAlpha) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& outer = MakeRect("Outer", canvas.GetTransform(), {0, 0}, {1080, 1920});
    RectTransform& inner = MakeRect("Inner", outer, {0, 0}, {1080, 1920});
    UiImage& red = MakeWith<UiImage>("Red", inner, {0, 0}, {100, 100});
    UiImage& blue = MakeWith<UiImage>("Blue", inner, {50, 50}, {100, 100});
    red.SetColor(Color::Red());
    blue.SetColor({0, 0, 1, 0.8f});
    outer.Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    inner.Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Frames(1);
    const auto& v = Ui().DrawList().Vertices();
    // Two plain images give four vertices apiece: 0 to 3 belong to the one drawn first, 4 to 7 to
    // the one drawn over it.
    ASSERT_EQ(v.size(), 8u);
    // The nested groups multiply, 0.5 * 0.5 = 0.25. Red has an alpha of 1 and ends at 0.25, blue
    // has 0.8 and ends at 0.2.
    EXPECT_EQ(v[0].color, Color(1, 0, 0, 0.25f));
    EXPECT_NEAR(v[4].color.a, 0.8f * 0.25f, 1e-6f);
    EXPECT_EQ(v[4].color.b, 1);

    red.GetTransform().SetAsLastSibling();  // to the front
    Frames(1);
    EXPECT_EQ(Ui().DrawList().Vertices()[4].color.r, 1);
    EXPECT_EQ(Ui().DrawList().Batches().size(), 1u);  // untextured images share one batch
}

TEST_F(CanvasDrawTest, MasksClipTheirChildrenNotThemselves) {
    Canvas& canvas = MakeCanvas("Canvas");
    UiImage& frame = MakeWith<UiImage>("Frame", canvas.GetTransform(), {100, 100}, {200, 200});
    frame.Owner().AddComponent<Mask>();
    MakeWith<UiImage>("Wide", frame.GetTransform(), {-50, 50}, {400, 50});
    Frames(1);
    const UiMesh drawn = Drawn();
    // The frame counts whole, 200 * 200 = 40000. The child spans x from 50 to 450 and is cut to
    // 100 to 300, which leaves 200 * 50 = 10000; that the two overlap does not matter to the sum.
    EXPECT_NEAR(enginetest::MeshArea(drawn), 200 * 200 + 200 * 50, 1e-2f);
    for (const UiVertex& v : drawn.vertices) {
        EXPECT_GE(v.position.x, 100 - 1e-3f);
        EXPECT_LE(v.position.x, 300 + 1e-3f);
    }
    // Hiding the mask's own graphic must not stop it from clipping: the frame's 40000 go, the
    // child's cut 10000 stay.
    frame.GetComponent<Mask>()->SetShowMaskGraphic(false);
    Frames(1);
    EXPECT_NEAR(enginetest::MeshArea(Drawn()), 200 * 50, 1e-2f);
}

// A strip in a viewport: what lies wholly outside the mask is left out before it populates,
// and what shows is cut as before.
TEST_F(CanvasDrawTest, ImagesClippedAwayWhollyAreNotPopulated) {
    struct Case {
        const char* name;
        Vec2 at;         // in the viewport's rect
        bool populated;  // asked for triangles
        float area;      // left on screen
    };
    // The viewport is 200 wide and the images 50 square, so one at x = 180 shows 20 * 50. At x =
    // 200 the image shares the mask's edge and is still populated although nothing of it shows;
    // from 201 on it is left out.
    const Case cases[] = {
        {"inside", {50, 50}, true, 50 * 50},
        {"across the right edge", {180, 50}, true, 20 * 50},
        {"touching the right edge", {200, 50}, true, 0},
        {"a pixel past the right edge", {201, 50}, false, 0},
        {"below", {50, -400}, false, 0},
        {"past the left edge", {-60, 50}, false, 0},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    UiImage& viewport =
        MakeWith<UiImage>("Viewport", canvas.GetTransform(), {100, 100}, {200, 200});
    // With its graphic hidden the viewport adds no area of its own, so the sum holds just the
    // images.
    viewport.Owner().AddComponent<Mask>().SetShowMaskGraphic(false);
    RectTransform& content = MakeRect("Content", viewport.GetTransform(), {0, 0}, {200, 200});
    std::vector<CountingImage*> images;
    for (const Case& c : cases)
        images.push_back(&MakeWith<CountingImage>(c.name, content, c.at, {50, 50}));
    // Outside every mask nothing is clipped, wherever it is.
    CountingImage& unmasked =
        MakeWith<CountingImage>("unmasked", canvas.GetTransform(), {900, 20}, {50, 50});
    Frames(1);
    // Begins with the unmasked image, which is far from the viewport and has to be drawn whole.
    float area = 50 * 50;
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i]->populated > 0, cases[i].populated) << cases[i].name;
        area += cases[i].area;
    }
    EXPECT_EQ(unmasked.populated, 1);
    EXPECT_NEAR(enginetest::MeshArea(Drawn()), area, 1e-2f);

    // Scrolled left: the three at the right edge come into view whole, the first leaves it.
    content.SetAnchoredPosition({-150, 0});
    // The counters are set back so that they tell of the frame after the scroll and not of the
    // first one.
    for (CountingImage* image : images) image->populated = 0;
    Frames(1);
    EXPECT_EQ(images[0]->populated, 0) << cases[0].name;
    EXPECT_EQ(images[3]->populated, 1) << cases[3].name;
    // Moved by -150, the images at 180, 200 and 201 stand at 30, 50 and 51, wholly inside the 200
    // wide viewport. Together with the unmasked image that makes four whole squares; the first
    // image, now at -100, is gone.
    EXPECT_NEAR(enginetest::MeshArea(Drawn()), 4 * 50 * 50, 1e-2f);
}

TEST_F(CanvasDrawTest, HalfFilledBarCoversHalfItsRectOnScreen) {
    Canvas& canvas = MakeCanvas("Canvas");
    ASSERT_TRUE(canvas.Scaler().SetReferenceResolution(kScreen * 0.5f));  // two pixels a unit
    UiImage& bar = MakeWith<UiImage>("Bar", canvas.GetTransform(), {10, 10}, {300, 40});
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Radial360);
    bar.SetFillAmount(0.5f);
    Frames(1);
    // At two pixels a unit the 300 by 40 bar is 600 by 80 pixels, 48000 in area, of which the half
    // fill covers 24000.
    EXPECT_NEAR(enginetest::MeshArea(Drawn()), 0.5f * 600 * 80, 1e-1f);
    EXPECT_TRUE(bar.SetFillOrigin(FillOrigin::Left));  // a radial fill starts at any edge
    bar.SetFillMethod(FillMethod::Vertical);
    EXPECT_EQ(bar.GetFillOrigin(), FillOrigin::Bottom);  // Left does not fit a vertical fill
    // Changing the method swaps an origin that does not fit for one that does, but asking outright
    // for an origin that does not fit is refused with an error naming it.
    const Result<void> bad = bar.SetFillOrigin(FillOrigin::Right);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.ErrorMessage().find("Right"), std::string::npos);
}

TEST_F(CanvasDrawTest, LayoutGroupPlacesChildrenAtTheEndOfTheFrame) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& row = MakeRect("Row", canvas.GetTransform(), {100, 500}, {600, 200});
    auto& group = row.Owner().AddComponent<HorizontalLayoutGroup>();
    LinearLayoutSettings s;
    s.spacing = 20;
    s.padding = {10, 0, 30, 0};
    s.childAlignment = Alignment::UpperLeft;
    group.SetSettings(s);
    RectTransform* cells[3];
    for (int i = 0; i < 3; ++i) {
        // The widths differ, 50, 60 and 70, so a group that stepped by a fixed distance would
        // fail.
        cells[i] = &MakeRect("Cell", row, {0, 0}, {50.0f + 10 * i, 40});
    }
    Frames(1);
    // The first cell starts at the row's left edge plus the left padding, 110. Adding each width
    // and the spacing of 20 puts the others at 180 and 260.
    float x = 100 + 10;
    for (RectTransform* cell : cells) {
        const Rect r = cell->WorldRect();
        EXPECT_NEAR(r.x, x, 1e-3f);
        // The top edges line up at the row's top, 700, less the padding of 30.
        EXPECT_NEAR(r.YMax(), 500 + 200 - 30, 1e-3f);
        x += r.width + 20;
    }
    cells[1]->Owner().SetActive(false);  // inactive children leave no gap
    Frames(1);
    // The third cell moves into the place of the hidden second one, from 260 to 180.
    EXPECT_NEAR(cells[2]->WorldRect().x, 110 + 50 + 20, 1e-3f);
}

TEST_F(CanvasDrawTest, TextDrawsFromTheFontAtlasAndMissingFontsAreNamed) {
    Canvas& canvas = MakeCanvas("Canvas");
    Text& title = MakeWith<Text>("Title", canvas.GetTransform(), {0, 1700}, {1080, 200});
    title.SetText("Cranes");
    ASSERT_TRUE(title.SetFontSize(64));
    Frames(1);
    ASSERT_EQ(Ui().DrawList().Batches().size(), 1u);
    const UiDrawBatch& batch = Ui().DrawList().Batches()[0];
    ASSERT_NE(batch.texture.font, nullptr);
    EXPECT_EQ(batch.texture.font->FamilyName(), "DejaVu Sans");
    // Six letters, each a quad of two triangles and so six indices.
    EXPECT_EQ(batch.indexCount, 6u * 6);
    EXPECT_FALSE(title.SetFontSize(-3));
    // A refused size leaves the earlier one in force.
    EXPECT_EQ(title.FontSize(), 64);

    std::vector<std::string> errors;
    world.Log().OnMessage().Add([&](const LogMessage& m) {
        if (m.type == LogType::Error) errors.push_back(m.text);
    });
    title.SetFontFamily("No Such Typeface 42");
    Frames(3);
    // Text whose font is missing draws nothing at all; no other typeface steps in.
    EXPECT_TRUE(Ui().DrawList().Empty());
    ASSERT_EQ(errors.size(), 1u);  // said once, not every frame
    // The message gives the object's path in the tree as well as the font's name, so the faulty
    // text can be found.
    EXPECT_NE(errors[0].find("Canvas/Title"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("No Such Typeface 42"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace engine
