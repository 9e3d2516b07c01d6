// The pages' buttons on a game scene built in code: what each button does to the state, the
// level number, the scenery count and the ads.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/sdk/Sdks.h"
#include "engine/sdk/UiAdsPresenter.h"
#include "engine/ui/Button.h"
#include "framework/ui/UIController.h"
#include "game/core/CoreFixture.h"
#include "game/interior/BackgroundController.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/LosePage.h"
#include "game/screens/TapToStartPage.h"
#include "game/screens/WinPage.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GameRun.h"

namespace {

using coretest::FieldOf;
using game::PageType;
using game::Enums::GameStateType;

// Builds the game manager's surroundings in code: four pages with their buttons, the ads, the
// scenery and two small levels. Tests act by raising button events or setting the game state, and
// read the outcome from the stored data, the log and the trace file.
class Pages : public coretest::CoreFixture {
protected:
    void SetUp() override {
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            // The event is counted by its log line, so the listener has to be in place before the
            // game starts.
            if (m.text == "LevelStartEvent") ++levelStarts;
        });
        world.SetDataDir(folder.Path());
        world.AddModule<engine::Sdks>(gametest::QuickAds());
        Make("AnalyticsManager").AddComponent<game::AnalyticsManager>();
        // Opened before anything is shown, so the trace holds the page changes from the first one
        // on.
        ASSERT_TRUE(world.AddModule<engine::Trace>().Open(folder.Path() / "trace.jsonl"));
        BuildRig();
        UseLevels({&MakeLevelTemplate("LevelA", {1}), &MakeLevelTemplate("LevelB", {1})});

        auto presenter = std::make_unique<engine::UiAdsPresenter>(world);
        // The plain pointer is taken before the move below empties the unique one; CloseAd needs
        // it to reach the close button.
        adsPresenter = presenter.get();
        world.Module<engine::Sdks>().LocalAds().SetPresenter(std::move(presenter));
        ads = &Make("AdManager").AddComponent<game::AdManager>();
        background = &Make("Background").AddComponent<game::BackgroundController>();
        // Far more than the wins in any test here, so the count simply goes up by one and no
        // change of scenery interferes.
        background->SetChangeBackgroundEvery(100);

        auto& switcher = Make("UI").AddComponent<dravent::UIController>();
        tapToStart = &MakePage<game::TapToStartPage>("TapToStartPage", PageType::TapToStart);
        // The assignment inside the call keeps the button for the test and hands the same one to
        // the page.
        tapToStart->SetTapToStartButton(tapButton = &MakeButton(*tapToStart));
        gameplay = &MakePage<game::GameplayPage>("GameplayPage", PageType::Gameplay);
        // C++ leaves open which argument is evaluated first. That does no harm here, since each
        // writes its own member and the buttons are otherwise alike.
        gameplay->SetButtons(restartButton = &MakeButton(*gameplay),
                             nextButton = &MakeButton(*gameplay));
        win = &MakePage<game::WinPage>("WinPage", PageType::Win);
        win->SetContinueButton(continueButton = &MakeButton(*win));
        lose = &MakePage<game::LosePage>("LosePage", PageType::Lose);
        lose->SetReloadButton(reloadButton = &MakeButton(*lose));
        for (dravent::Page* page : std::vector<dravent::Page*>{tapToStart, gameplay, win, lose})
            switcher.PageList().emplace_back(page);

        // The manager's references are set by field name, before a test starts the game and its
        // start hook shows the first page.
        FieldOf<engine::Ref<game::AdManager>>(*game, "_adManager") = ads;
        FieldOf<engine::Ref<game::BackgroundController>>(*game, "_backgroundController") =
            background;
        FieldOf<engine::Ref<dravent::UIController>>(*game, "_uIController") = &switcher;
    }

    template <class P>
    P& MakePage(const char* name, PageType type) {
        P& page = Make(name).AddComponent<P>();
        FieldOf<PageType>(page, "_page") = type;
        return page;
    }
    engine::Button& MakeButton(engine::Component& page) {
        return Make("Button", &page.GetTransform()).AddComponent<engine::Button>();
    }
    // The player's tap: a button answers only while it is on screen.
    void Click(engine::Button& button) {
        // On failure the name of the button's page is printed. A fatal assertion ends only this
        // helper, not the test that called it.
        ASSERT_TRUE(button.IsActiveAndEnabled())
            << button.Owner().GetTransform().Parent()->Owner().Name();
        // Raising the event goes past the on-screen check a real tap is subject to, which is why
        // it is made above.
        button.OnClick().Raise();
        Frames(1);
    }

    PageType Shown() const { return dravent::UIController::Instance()->GetCurrentPageType(); }
    int Counter() { return Data().CounterForChaneBackground(); }
    engine::LocalAdsNetwork& Network() { return world.Module<engine::Sdks>().LocalAds(); }

    // Brings the game from a standstill into play by way of the first page's button, as a player
    // would.
    void StartToPlay() {
        Start();
        Frames(1);  // the first page's start hook adds its listener
        Click(*tapButton);
    }
    // From play to the win page, which comes after the camera's flight.
    void WinLevel() {
        game->SetCurrentGameState(GameStateType::Win);
        // Waits for the button itself, since the length of the flight is not fixed here; 240
        // frames is the limit.
        ASSERT_TRUE(RunUntil([this] { return continueButton->IsActiveAndEnabled(); }, 240));
        Frames(1);  // the page's start hook, at its first showing
    }
    // The lose page needs no wait like the one in WinLevel, because it comes at once.
    void LoseLevel() {
        game->SetCurrentGameState(GameStateType::Lose);
        Frames(2);
    }
    void UntilAdsLoaded() {
        ASSERT_TRUE(RunUntil([this] { return Network().IsInterstitialReady(); }, 240));
    }
    void CloseAd() {
        // The cast rounds the frame count down; the two extra frames make sure the interstitial's
        // time has run out before the close button is pressed.
        Frames(static_cast<int>(gametest::QuickAds().interstitialSeconds / kFrame) + 2);
        adsPresenter->CloseButton()->OnClick().Raise();
        Frames(1);
    }
    // Reads the whole trace again at each call and returns the pages shown so far, oldest first.
    // Callers compare the list or its length before and after an action.
    std::vector<std::string> PagesTraced() const {
        std::ifstream in(folder.Path() / "trace.jsonl");
        std::vector<std::string> pages;
        for (std::string line; std::getline(in, line);) {
            const auto event = nlohmann::json::parse(line);
            if (event["event"] == "page_shown") pages.push_back(event["page"]);
        }
        return pages;
    }

    int LastGeneratedLevel() const {
        std::ifstream in(folder.Path() / "trace.jsonl");
        // Stays at -1 if no level was generated; otherwise each match overwrites the one before,
        // so the last in the file wins.
        int level = -1;
        for (std::string line; std::getline(in, line);) {
            const auto event = nlohmann::json::parse(line);
            if (event["event"] == "level_generated") level = event["level"];
        }
        return level;
    }

    gametest::DataFolder folder;
    int levelStarts = 0;
    engine::UiAdsPresenter* adsPresenter = nullptr;
    game::AdManager* ads = nullptr;
    game::BackgroundController* background = nullptr;
    game::TapToStartPage* tapToStart = nullptr;
    game::GameplayPage* gameplay = nullptr;
    game::WinPage* win = nullptr;
    game::LosePage* lose = nullptr;
    engine::Button *tapButton = nullptr, *restartButton = nullptr, *nextButton = nullptr,
                   *continueButton = nullptr, *reloadButton = nullptr;
};

TEST_F(Pages, TapToStartEntersPlayOnceHoweverOftenItIsPressed) {
    Start();
    Frames(1);
    EXPECT_EQ(Shown(), PageType::TapToStart);
    // Raised directly, not through Click, which would run a frame and let the page hide before the
    // second press.
    tapButton->OnClick().Raise();
    // Taken between the two presses. The reference turns false if its level is destroyed, so a
    // second press that rebuilt the level would show below.
    engine::Ref<game::Level> level = CurrentLevel();
    tapButton->OnClick().Raise();  // still on screen while the page hides
    Frames(1);
    EXPECT_EQ(State(), GameStateType::Gameplay);
    EXPECT_EQ(Shown(), PageType::Gameplay);
    EXPECT_TRUE(level) << "the level was not made again";
    EXPECT_EQ(CurrentLevel(), level.Get());
    EXPECT_EQ(levelStarts, 1);
    // The switcher's own first page may come before; the game's pages end the list.
    const std::vector<std::string> pages = PagesTraced();
    // Fatal, because stepping back two entries from the end of a shorter list would be undefined.
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(pages.end() - 2, pages.end()),
              (std::vector<std::string>{"TapToStart", "Gameplay"}));
}

// A page shown during a frame starts in the next, after that frame's taps: its buttons must
// already answer in the frame it is first drawn.
TEST_F(Pages, EachPageHearsAClickInItsFirstFrameOnScreen) {
    game->Owner().SetActive(true);
    Frames(1);  // the first page is shown in the game manager's start hook
    ASSERT_EQ(Shown(), PageType::TapToStart);
    // No frame runs between the page's appearance and this press, so a listener added only in the
    // page's start hook would come too late.
    tapButton->OnClick().Raise();
    EXPECT_EQ(State(), GameStateType::Gameplay) << "the tap-to-start button was deaf";

    game->SetCurrentGameState(GameStateType::Lose);  // its page comes at once
    ASSERT_EQ(Shown(), PageType::Lose);
    reloadButton->OnClick().Raise();
    EXPECT_EQ(State(), GameStateType::Gameplay) << "the reload button was deaf";
}

TEST_F(Pages, WinContinuesToTheNextLevelWhetherOrNotAnAdIsShown) {
    StartToPlay();
    const struct {
        const char* name;
        bool adsOn;  // off: none is ever ready
        bool adShown;
    } rounds[] = {
        {"no interstitial ready", false, false},
        {"interstitial ready", true, true},
        {"within the cool-down", true, false},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        Network().SetEnabled(round.adsOn);
        // The third round waits for a loaded ad too, so that only the cool-down can be the reason
        // for not showing it.
        if (round.adsOn) UntilAdsLoaded();
        // Read before the win, because the win itself already stores the next number. The scenery
        // count below is read after the win, because it goes up only on Continue.
        const int level = Data().Level();
        WinLevel();
        const int counter = Counter();
        const int starts = levelStarts;
        engine::Ref<game::Level> won = CurrentLevel();

        Click(*continueButton);
        EXPECT_EQ(Network().PanelShowing().has_value(), round.adShown);
        // An ad on screen stops game time. CloseAd can still wait it out by running frames, so the
        // ad's own clock must not depend on the time scale.
        EXPECT_EQ(world.GetTime().TimeScale(), round.adShown ? 0.0f : 1.0f);
        if (round.adShown) CloseAd();
        EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
        EXPECT_EQ(Data().Level(), level + 1);
        EXPECT_EQ(Counter(), counter + 1);
        EXPECT_EQ(State(), GameStateType::Gameplay);
        EXPECT_EQ(Shown(), PageType::Gameplay);
        EXPECT_EQ(levelStarts, starts + 1);
        EXPECT_FALSE(won) << "the won level is replaced";
        EXPECT_NE(CurrentLevel(), nullptr);
    }
}

// Phones kill apps on the win page: what is stored by then is what the next launch plays.
TEST_F(Pages, TheWonLevelIsStoredWhenTheWinIsDecidedNotOnContinue) {
    StartToPlay();
    Data().SetLevel(5);
    // Lets the frame's end commit the 5, so that the check for pending changes below is about the
    // win alone.
    Frames(1);
    game->SetCurrentGameState(GameStateType::Win);
    // A single frame, well before the win page is up: the number must not wait for the camera's
    // flight.
    Frames(1);
    EXPECT_EQ(Data().Level(), 6) << "stored in the frame the win was decided";
    EXPECT_FALSE(world.Module<engine::Prefs>().Store().HasPendingChanges())
        << "committed at that frame's end";
    ASSERT_TRUE(RunUntil([this] { return continueButton->IsActiveAndEnabled(); }, 240));
    Frames(1);
    Click(*continueButton);
    EXPECT_EQ(Data().Level(), 6) << "Continue builds the stored level and adds nothing";
    // The trace tells which level was really built, which the stored number alone would not prove.
    EXPECT_EQ(LastGeneratedLevel(), 6);
}

TEST_F(Pages, ContinuePressedTwiceAdvancesOneLevel) {
    StartToPlay();
    const int level = Data().Level();
    WinLevel();
    // Both presses land before a frame runs, while the button is still on screen.
    continueButton->OnClick().Raise();
    continueButton->OnClick().Raise();
    Frames(1);
    EXPECT_EQ(Data().Level(), level + 1);
    // The data folder is new for each test, so the count starts at 0 and 1 means a single win.
    EXPECT_EQ(Counter(), 1);
}

TEST_F(Pages, ReloadAfterALossPlaysTheSameLevelAndCountsNoWin) {
    StartToPlay();
    // A number other than the first, so that a fall back to the start would show as clearly as a
    // step forward.
    Data().SetLevel(3);
    LoseLevel();
    EXPECT_EQ(Shown(), PageType::Lose);
    engine::Ref<game::Level> lost = CurrentLevel();
    const int starts = levelStarts;
    Click(*reloadButton);
    EXPECT_EQ(Data().Level(), 3);
    // The count stays where it began: going on after a loss does not bring a change of scenery
    // nearer.
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(State(), GameStateType::Gameplay);
    EXPECT_EQ(levelStarts, starts + 1);
    EXPECT_FALSE(lost);
    EXPECT_NE(CurrentLevel(), nullptr);
}

TEST_F(Pages, OutsideTestModeTheDebugButtonsAreHidden) {
    StartToPlay();
    // The buttons are hidden by the gameplay page's start hook, which needs this frame.
    Frames(1);
    // Asks for the button's own flag, because a hidden page would make its buttons inactive too
    // and prove nothing.
    EXPECT_FALSE(restartButton->Owner().ActiveSelf());
    EXPECT_FALSE(nextButton->Owner().ActiveSelf());
}

TEST_F(Pages, InTestModeTheDebugButtonsReplaceTheLevelInPlace) {
    // Set before the start, since the gameplay page reads the flag once, in its start hook.
    game->SetIsTest(true);
    StartToPlay();
    Frames(1);  // the gameplay page's start hook reads the test flag
    const struct {
        const char* name;
        engine::Button* button;
        int levelChange;
    } cases[] = {{"next", nextButton, 1}, {"restart", restartButton, 0}, {"next", nextButton, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int level = Data().Level();
        const int starts = levelStarts;
        // Taken before the click, so that any page shown by it would make the trace longer.
        const size_t pagesShown = PagesTraced().size();
        engine::Ref<game::Level> before = CurrentLevel();
        Click(*c.button);
        EXPECT_EQ(Data().Level(), level + c.levelChange);
        // The old level must be destroyed even for a restart, where the number stays the same and
        // could not show it.
        EXPECT_FALSE(before);
        EXPECT_NE(CurrentLevel(), nullptr);
        EXPECT_EQ(State(), GameStateType::Gameplay);
        EXPECT_EQ(levelStarts, starts) << "no state change, so no level-start event";
        EXPECT_EQ(PagesTraced().size(), pagesShown) << "no page change";
    }
}

}  // namespace
