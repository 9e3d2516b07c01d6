// Progress bar: level numbers and one cell per block, filled with a pulse per landing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/core/CoreFixture.h"
#include "game/interior/ProgressBar.h"
#include "support/WorldFixture.h"

namespace {

using coretest::FieldOf;
using game::ProgressBar;

// The bar is wired by hand through its fields and copies its cells from a template kept in another
// scene. The tests then step frames and read the fill amounts back from the copies.
class ProgressBarTest : public enginetest::WorldFixture {
protected:
    // At 60 frames a second one fill lasts 24 frames; the frame counts in the tests follow from
    // this.
    static constexpr float kDuration = 0.4f;

    ProgressBarTest() : stored("templates") {
        // Keeps expected messages off the console. The listener below still receives them, and the
        // last test depends on that.
        world.Log().SetStderrLevel(engine::LogType::Exception);
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            if (m.type != engine::LogType::Info) problems.push_back(m.text);
        });
        // A cell: a frame with a masked, empty fill image below it.
        engine::SceneObject& cell = stored.CreateObject("Cell");
        cell.AddComponent<engine::UiImage>();
        engine::SceneObject& fill = stored.CreateObject("Fill", &cell.GetTransform());
        fill.AddComponent<engine::Mask>();
        fill.AddComponent<engine::UiImage>().SetFillAmount(0);

        engine::SceneObject& root = Make("ProgressBar");
        bar = &root.AddComponent<ProgressBar>();
        cells = &Make("Cells", &root.GetTransform()).GetTransform();
        current = &Make("Current", &root.GetTransform()).AddComponent<engine::Text>();
        next = &Make("Next", &root.GetTransform()).AddComponent<engine::Text>();
        FieldOf<engine::Ref<engine::Transform>>(*bar, "_parentElements") = cells;
        // The template is not a child of the cells' parent, so the child counts in the tests see
        // only copies.
        FieldOf<engine::Ref<engine::SceneObject>>(*bar, "_elementTemplate") = &cell;
        FieldOf<float>(*bar, "_durationFullingElement") = kDuration;
        FieldOf<engine::Ref<engine::Text>>(*bar, "_currentLevel") = current;
        FieldOf<engine::Ref<engine::Text>>(*bar, "_nextLevel") = next;
        engine::Tweens::Of(world);
    }

    // Frame and fill both carry an image, so the fill is found by its mask, which only it has.
    static float FillOf(const engine::SceneObject& cell) {
        return cell.GetComponentInChildren<engine::Mask>()
            ->GetComponent<engine::UiImage>()
            ->FillAmount();
    }
    // Lists the fills in the order of the bar's own list, so the first number belongs to the first
    // cell.
    std::vector<float> Fills() const {
        std::vector<float> fills;
        for (const auto& cell : bar->CurrentElements()) fills.push_back(FillOf(*cell));
        return fills;
    }

    engine::Scene stored;
    ProgressBar* bar = nullptr;
    engine::Transform* cells = nullptr;
    engine::Text* current = nullptr;
    engine::Text* next = nullptr;
    std::vector<std::string> problems;
};

TEST_F(ProgressBarTest, LevelCounterShowsTheNumberAndTheNextOne) {
    // The edge cases are 0, which is shown as it is, and 99, where the next number gains a digit.
    for (const auto& [level, shown, following] :
         {std::tuple{1, "1", "2"}, {7, "7", "8"}, {0, "0", "1"}, {99, "99", "100"}}) {
        bar->SetLevelCounter(level);
        EXPECT_EQ(current->GetText(), shown);
        EXPECT_EQ(next->GetText(), following);
    }
}

TEST_F(ProgressBarTest, EachLandingFillsTheNextCellWithAPulse) {
    bar->SetElements(3);
    // No frame has run yet: the cells exist as soon as SetElements returns.
    ASSERT_EQ(cells->ChildCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(&cells->GetChild(i)->Owner(),
                  bar->CurrentElements()[static_cast<size_t>(i)].Get());
    EXPECT_EQ(Fills(), (std::vector<float>{0, 0, 0}));

    // Two landings before a frame passes must take two cells and fill them side by side, not
    // restart one.
    bar->FillingNextElement();
    bar->FillingNextElement();
    Frames(12);  // 0.2 s: the pulse at its peak, the fill half way
    const engine::Transform& first = bar->CurrentElements()[0]->GetTransform();
    EXPECT_NEAR(first.LocalScale().x, ProgressBar::kPulseScale, 0.01f);
    EXPECT_NEAR(FillOf(*bar->CurrentElements()[0]), 0.5f, 0.05f);
    // 30 frames in all, 0.5 s, which is past the 0.4 s of a fill. The values are then compared
    // exactly, so a fill has to end on 1 and not just near it.
    Frames(18);
    EXPECT_EQ(Fills(), (std::vector<float>{1, 1, 0}));
    EXPECT_FLOAT_EQ(first.LocalScale().x, 1);
    EXPECT_EQ(bar->CurrentIndexElement(), 2);
    EXPECT_TRUE(problems.empty());
}

TEST_F(ProgressBarTest, MoreLandingsThanCellsLeaveTheBarFull) {
    bar->SetElements(2);
    // Landings three to five find no cell left, and the index stays at 2, one past the last cell.
    for (int i = 0; i < 5; ++i) bar->FillingNextElement();
    Frames(30);
    EXPECT_EQ(Fills(), (std::vector<float>{1, 1}));
    EXPECT_EQ(bar->CurrentIndexElement(), 2);
}

TEST_F(ProgressBarTest, NewElementsStartEmptyFromTheFirstCell) {
    bar->SetElements(2);
    bar->FillingNextElement();
    Frames(30);
    // A copy of the list, because SetElements replaces the bar's own. The references turn false
    // once their objects are destroyed.
    std::vector<engine::Ref<engine::SceneObject>> old = bar->CurrentElements();

    bar->SetElements(4);
    EXPECT_EQ(bar->CurrentIndexElement(), 0);
    Frames(1);
    for (const auto& cell : old) EXPECT_FALSE(cell) << "removed at the end of the frame";
    // 4 and not 6: the two old cells are gone from the parent as well as from the list.
    EXPECT_EQ(cells->ChildCount(), 4);
    EXPECT_EQ(Fills(), (std::vector<float>{0, 0, 0, 0}));
    bar->FillingNextElement();
    Frames(30);
    EXPECT_EQ(Fills(), (std::vector<float>{1, 0, 0, 0}));
}

TEST_F(ProgressBarTest, WithoutACellTemplateThereAreNoCellsAndWordOfWhy) {
    FieldOf<engine::Ref<engine::SceneObject>>(*bar, "_elementTemplate") = nullptr;
    bar->SetElements(3);
    // A landing with no cells must do nothing, and in particular add no second message to the one
    // counted below.
    bar->FillingNextElement();
    EXPECT_TRUE(bar->CurrentElements().empty());
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("_elementTemplate is not set"), std::string::npos) << problems[0];
}

}  // namespace
