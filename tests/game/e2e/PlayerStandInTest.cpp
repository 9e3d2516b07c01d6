// The player stand-in on screens built in code: what it presses, when, in which order, and
// where its random taps fall.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiImage.h"
#include "game/screens/TapToStartPage.h"
#include "game/screens/TutorialPanel.h"
#include "game/services/PlayerStandIn.h"

namespace {

using engine::Vec2;
using game::PlayerStandIn;
using Target = PlayerStandIn::Target;

class PlayerStandInTest : public enginetest::UiFixture {
public:  // the case table's hindrances reach the helpers
    PlayerStandInTest() {
        world.AddModule<engine::Tweens>();
        world.AddModule<engine::Prefs>(engine::PrefsStore::InMemory());
        world.Module<engine::EventSystem>();
        canvas = &MakeCanvas("UI");
    }

    PlayerStandIn& StandIn(PlayerStandIn::Settings settings = {}) {
        return world.AddModule<PlayerStandIn>(settings);
    }

    // A shown tap-to-start page over the whole screen whose button is the given rect.
    engine::Button& MakeStartPage(Vec2 at, Vec2 size) {
        engine::RectTransform& page =
            MakeRect("TapToStartPage", canvas->GetTransform(), {0, 0}, kScreen);
        startPage = &page.Owner().AddComponent<game::TapToStartPage>();
        engine::Button& button = MakeButton("TapArea", page, at, size);
        startPage->SetTapToStartButton(&button);
        startPage->Show(true, true);
        return button;
    }
    engine::Button& MakeButton(const char* name, engine::Transform& parent, Vec2 at, Vec2 size) {
        engine::RectTransform& rect = MakeRect(name, parent, at, size);
        rect.Owner().AddComponent<engine::UiImage>();
        engine::Button& button = rect.Owner().AddComponent<engine::Button>();
        button.OnClick().Add([this, &button] { clicks.push_back(&button); });
        return button;
    }
    // An image over everything made before it.
    void MakePanel(Vec2 at, Vec2 size) {
        MakeWith<engine::UiImage>("Panel", canvas->GetTransform(), at, size);
    }
    // The frame of the first click, within `seconds`.
    std::optional<int> FirstClick(float seconds) {
        // Frames count from 1 and the list is read after each, so the result times kFrame is the
        // time up to and including the frame that clicked.
        for (int frame = 1; frame <= static_cast<int>(seconds / kFrame); ++frame) {
            Frames(1);
            if (!clicks.empty()) return frame;
        }
        return std::nullopt;
    }

    engine::Canvas* canvas = nullptr;
    // Replaced by each MakeStartPage call; good only until that page is destroyed.
    game::TapToStartPage* startPage = nullptr;
    std::vector<engine::Button*> clicks;
};

TEST_F(PlayerStandInTest, PressesOnlyWhatAPersonCouldSeeAndUse) {
    const Vec2 at{340, 200}, size{400, 200};
    const struct {
        const char* name;
        void (*hinder)(PlayerStandInTest&, engine::Button&);
        bool clicked;
    } cases[] = {
        {"in plain sight", [](PlayerStandInTest&, engine::Button&) {}, true},
        {"half under a panel, pressed on its free half",
         [](PlayerStandInTest& t, engine::Button&) {
             // The button spans y 200 to 400 and the panel 0 to 320, so the middle at 300 is
             // covered and only the top 80 units can be pressed.
             t.MakePanel({0, 0}, {1080, 320});
         },
         true},
        {"page hidden",
         [](PlayerStandInTest& t, engine::Button&) { t.startPage->Show(false, true); }, false},
        {"not interactable",
         [](PlayerStandInTest&, engine::Button& b) { b.SetInteractable(false); }, false},
        {"faded out",
         [](PlayerStandInTest& t, engine::Button&) {
             // The group sits on the page, above the button in the tree: the button itself stays
             // as it was, and only the inherited alpha keeps the press away.
             t.startPage->Owner().AddComponent<engine::CanvasGroup>().SetAlpha(0.3f);
         },
         false},
        {"under a panel",
         [](PlayerStandInTest& t, engine::Button&) {
             t.MakePanel({0, 0}, kScreen);
         },
         false},
        {"off the screen",
         [](PlayerStandInTest&, engine::Button& b) {
             // Same height and size, but x now runs from 1200 to 1600, wholly past the right edge.
             engine::RectTransform::Of(&b.GetTransform())
                 ->SetAnchors({{0, 0}, {0, 0}, {0, 0}, {1200, 200}, {400, 200}});
         },
         false},
    };
    PlayerStandIn& standIn = StandIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Button& button = MakeStartPage(at, size);
        c.hinder(*this, button);
        const int pressesBefore = standIn.Presses(Target::TapToStart);
        const std::optional<int> frame = FirstClick(2);
        EXPECT_EQ(frame.has_value(), c.clicked);
        if (frame) {
            // Not before it stood still for the reaction time, then pressed and held.
            EXPECT_GE(*frame * kFrame,
                      standIn.GetSettings().reactionSeconds + standIn.GetSettings().holdSeconds);
            EXPECT_EQ(clicks.front(), &button);
        }
        EXPECT_EQ(standIn.Presses(Target::TapToStart) - pressesBefore, c.clicked ? 1 : 0);
        EXPECT_EQ(standIn.Taps(), 0);
        // A clean screen for the next case.
        for (engine::Transform* child : canvas->GetTransform().Children())
            world.Destroy(&child->Owner());
        // Left in place, an old click would make the next FirstClick return frame 1 at once, with
        // a pointer to a destroyed button.
        clicks.clear();
        Frames(1);
    }
}

TEST_F(PlayerStandInTest, ClosesTheTutorialOnceItHasGrownThenTapsToStart) {
    // The start button fills the screen beneath the panel, so a press that missed the close button
    // could click start instead; the order of clicks shows that it did not.
    engine::Button& start = MakeStartPage({0, 0}, kScreen);
    engine::RectTransform& panelRect =
        MakeRect("TutorialPanel", canvas->GetTransform(), {140, 610}, {800, 700});
    panelRect.Owner().AddComponent<engine::UiImage>();
    auto& panel = panelRect.Owner().AddComponent<game::TutorialPanel>();
    // Placed within the panel: 250 + 300 + 250 makes its 800 width, so the button is centred
    // across it.
    engine::Button& close = MakeButton("Close", panelRect, {250, 40}, {300, 120});
    panel.SetCloseButton(&close);
    panel.ShowPanel();
    PlayerStandIn& standIn = StandIn();

    const std::optional<int> first = FirstClick(3);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(clicks.front(), &close);
    // The two times add up because the reaction wait starts only when the button has stopped
    // moving with the growing panel.
    EXPECT_GE(*first * kFrame,
              game::TutorialPanel::kAnimationSeconds + standIn.GetSettings().reactionSeconds);
    // The 0 is the answer for a missing key, so reading 1 shows that closing wrote the flag.
    EXPECT_EQ(world.Module<engine::Prefs>().Store().GetInt(game::TutorialPanel::kPrefsName, 0), 1);

    Frames(static_cast<int>(2 / kFrame));
    EXPECT_FALSE(panel.Owner().ActiveSelf());
    EXPECT_EQ(standIn.Presses(Target::TutorialClose), 1);
    ASSERT_GE(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], &start);
}

TEST_F(PlayerStandInTest, RandomTapsFallOnTheLowerScreenAtGameTimeGaps) {
    PlayerStandIn::Settings settings;
    settings.randomTaps = true;
    PlayerStandIn& standIn = StandIn(settings);
    struct Down {
        double at;
        Vec2 where;
    };
    std::vector<Down> downs;
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1);
            // Time and place are taken in the frame the finger goes down, so the hold adds no
            // further entries.
            if (Pointer().PointerDown())
                downs.push_back({world.GetTime().Now(), Pointer().PointerPosition()});
        }
    };
    run(60);
    ASSERT_GE(downs.size(), 10u);
    EXPECT_EQ(static_cast<size_t>(standIn.Taps()), downs.size());
    for (size_t i = 0; i < downs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(downs[i].where.y, settings.tapAreaTop * kScreen.y);
        EXPECT_GE(downs[i].where.x, 0.1f * kScreen.x);
        EXPECT_LE(downs[i].where.x, 0.9f * kScreen.x);
        if (i == 0) continue;
        // The finger is down for the hold, then up for the drawn gap (to the frame).
        const double gap = downs[i].at - downs[i - 1].at;
        EXPECT_GE(gap, settings.tapGapMin + settings.holdSeconds);
        // Waits can end only when a frame runs, so the upper bound gets three frames of slack,
        // while the lower one gets none.
        EXPECT_LE(gap, settings.tapGapMax + settings.holdSeconds + 3 * kFrame);
    }

    // Game time stopped (a full-screen ad): no taps.
    const size_t before = downs.size();
    // Frames still run at scale 0, ten seconds' worth, so an unchanged list shows that the gaps
    // are counted in game time and not in frames.
    world.GetTime().SetTimeScale(0);
    run(10);
    EXPECT_EQ(downs.size(), before);
    world.GetTime().SetTimeScale(1);

    // A button on screen: it is pressed, and nothing is tapped beside it.
    MakeStartPage({340, 200}, {400, 200});
    run(PlayerStandIn::kLookAroundSeconds + 0.1f);  // a page made later is found by then
    const int taps = standIn.Taps();
    run(5);
    EXPECT_EQ(standIn.Taps(), taps);
    EXPECT_GE(standIn.Presses(Target::TapToStart), 1);
}

}  // namespace
