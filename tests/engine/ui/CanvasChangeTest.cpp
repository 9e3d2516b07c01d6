// A canvas lays out and builds its triangles again only when something in it changed.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

// The tests read the canvas's counters of layout passes and draw list builds before and after some
// frames, and compare the differences. SetUp leaves both canvases settled, so a test begins from a
// state in which nothing is waiting to be built.
class CanvasChangeTest : public enginetest::UiFixture {
protected:
    // A heads-up display: a score text, a row of bar cells and a button; and a second canvas
    // over it that nothing touches.
    void SetUp() override {
        hud = &MakeCanvas("Hud");
        score = &MakeWith<Text>("Score", hud->GetTransform(), {40, 1700}, {400, 120});
        score->SetFontFamily("DejaVu Sans");
        score->SetText("12");
        RectTransform& row = MakeRect("Row", hud->GetTransform(), {90, 1450}, {900, 60});
        row.Owner().AddComponent<HorizontalLayoutGroup>();
        // The loop variable is a reference to the pointer, so each new image is stored in the
        // member array. All four get the position {0, 0} because the layout group on the row
        // places them.
        for (auto*& cell : cells) cell = &MakeWith<UiImage>("Cell", row, {0, 0}, {60, 60});
        button = &MakeWith<UiImage>("Play", hud->GetTransform(), {290, 300}, {500, 140});
        button->Owner().AddComponent<Button>();
        overlay = &MakeCanvas("Overlay", 1);
        MakeWith<UiImage>("Frame", overlay->GetTransform(), {0, 0}, {1080, 100});
        // The first layout and build happen here, before a test takes its counts; otherwise they
        // would be mistaken for the effect of a change.
        Frames(2);
    }

    struct Counts {
        uint64_t layouts, builds;
    };
    // Returns the numbers by value, so a snapshot keeps its old counts while the canvas goes on
    // counting.
    static Counts CountsOf(const Canvas& canvas) {
        return {canvas.LayoutPasses(), canvas.DrawListBuilds()};
    }
    // Every vertex: position, texture place and colour, to tell one drawing from another.
    std::vector<float> Drawn() {
        std::vector<float> out;
        for (const UiVertex& v : Ui().DrawList().Vertices())
            out.insert(out.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g,
                                   v.color.a});
        return out;
    }

    Canvas* hud = nullptr;
    Canvas* overlay = nullptr;
    Text* score = nullptr;
    UiImage* cells[4] = {};
    UiImage* button = nullptr;
};

TEST_F(CanvasChangeTest, FramesThatChangeNothingRebuildNothing) {
    const Counts before = CountsOf(*hud);
    const size_t vertices = Ui().DrawList().Vertices().size();
    // An empty list would also keep its size over 30 frames, so the comparison needs something
    // drawn.
    ASSERT_GT(vertices, 0u);
    Frames(30);
    EXPECT_EQ(hud->LayoutPasses(), before.layouts);
    EXPECT_EQ(hud->DrawListBuilds(), before.builds);
    EXPECT_EQ(Ui().DrawList().Vertices().size(), vertices) << "the list drawn is kept whole";
    // Setting what is already there is no change either.
    score->SetText("12");
    cells[0]->SetColor(cells[0]->GetColor());
    Frames(1);
    EXPECT_EQ(hud->DrawListBuilds(), before.builds);
}

TEST_F(CanvasChangeTest, OneChangeRebuildsItsCanvasOnceAndNoOther) {
    // The cases run in order on the same two canvases and are not undone, so each works on an
    // object that is still visible: the first cell is hidden by a case that comes after those for
    // the other cells.
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"text", [&] { score->SetText("13"); }},
        {"colour", [&] { cells[1]->SetColor(Color::Red()); }},
        {"fill", [&] { cells[2]->SetType(ImageType::Filled), cells[2]->SetFillAmount(0.5f); }},
        {"moved", [&] { cells[3]->GetTransform().SetLocalScale(Vec3(2)); }},
        {"hidden", [&] { cells[0]->Owner().SetActive(false); }},
        {"group alpha", [&] { button->Owner().AddComponent<CanvasGroup>().SetAlpha(0.5f); }},
        {"pressed",
         [&] {
             // This is the middle of the button: 290 + 500 / 2 = 540 and 300 + 140 / 2 = 370.
             Press({540, 370});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Counts hudBefore = CountsOf(*hud), overlayBefore = CountsOf(*overlay);
        const std::vector<float> drawn = Drawn();
        c.change();
        // Three frames, not one, so that a canvas building again on every frame would show up as
        // more than one build.
        Frames(3);
        EXPECT_EQ(hud->DrawListBuilds(), hudBefore.builds + 1);
        EXPECT_EQ(hud->LayoutPasses(), hudBefore.layouts + 1);
        EXPECT_EQ(overlay->DrawListBuilds(), overlayBefore.builds);
        EXPECT_NE(Drawn(), drawn) << "the change is drawn";
    }
}

TEST_F(CanvasChangeTest, HiddenChildLeavesNoGapInItsRow) {
    const float third = cells[2]->GetRectTransform()->WorldRect().x;
    cells[1]->Owner().SetActive(false);
    Frames(1);
    // Half of a cell's width of 60 tells a closed row from a gap without fixing the spacing.
    EXPECT_LT(cells[2]->GetRectTransform()->WorldRect().x, third - 30) << "the row closed up";
}

TEST_F(CanvasChangeTest, AGraphicMovedToAnotherCanvasLeavesTheFirst) {
    const size_t overlayVertices = overlay->OwnDrawList().Vertices().size();
    const size_t hudVertices = hud->OwnDrawList().Vertices().size();
    // Nothing but the parent changes, so both canvases have to notice the move: one to drop the
    // button's triangles, the other to add them.
    button->GetTransform().SetParent(&overlay->GetTransform());
    Frames(1);
    EXPECT_LT(hud->OwnDrawList().Vertices().size(), hudVertices);
    EXPECT_GT(overlay->OwnDrawList().Vertices().size(), overlayVertices);
}

}  // namespace
}  // namespace engine
