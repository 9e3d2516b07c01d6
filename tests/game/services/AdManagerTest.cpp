// The ad manager on the local ads network, drawn by the UI presenter and closed through its
// button as a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "GameRun.h"
#include "engine/core/Trace.h"
#include "engine/sdk/UiAdsPresenter.h"
#include "engine/ui/Button.h"
#include "game/services/AdManager.h"

namespace {

using engine::FullScreenAd;
using gametest::DataFolder;
using gametest::GameRun;

// A game scene with its ad manager, started.
class AdsScene {
public:
    explicit AdsScene(const DataFolder& folder, bool adsOn = true) : run(folder) {
        // The network takes ownership of the presenter in the move, so the plain pointer is taken
        // first, for the tests to reach its close button.
        auto owned = std::make_unique<engine::UiAdsPresenter>(run.world);
        presenter = owned.get();
        Network().SetPresenter(std::move(owned));
        // Set before the manager exists, so that the manager never sees the network in the other
        // state; the frame at the end of the constructor starts it.
        Network().SetEnabled(adsOn);  // what --ads off does
        ads = &run.world.CreateObject("AdManager").AddComponent<game::AdManager>();
        ads->SetInterstitialDelay(30);
        run.Frames(1);
    }

    engine::LocalAdsNetwork& Network() { return run.world.Module<engine::Sdks>().LocalAds(); }
    float TimeScale() { return run.world.GetTime().TimeScale(); }
    // The unscaled clock keeps running while an ad holds the time scale at 0, so it can measure a
    // span that has an ad in it.
    double Now() { return run.world.GetTime().UnscaledNow(); }
    bool Showing(FullScreenAd kind) { return Network().PanelShowing() == kind; }

    // Frames until both full-screen ads have loaded.
    void UntilReady() {
        // The limit of 300 frames turns an ad that never loads into a failed assertion below
        // instead of an endless loop. A failed ASSERT in this helper leaves the helper, not the
        // test that called it.
        for (int i = 0;
             i < 300 && !(Network().IsInterstitialReady() && Network().IsRewardedReady()); ++i)
            run.Frames(1);
        ASSERT_TRUE(Network().IsInterstitialReady());
        ASSERT_TRUE(Network().IsRewardedReady());
    }
    // The player's tap on the close button.
    void Close() {
        ASSERT_NE(presenter->CloseButton(), nullptr);
        presenter->CloseButton()->OnClick().Raise();
        run.Frames(1);
    }
    // Shows an interstitial and closes it once it may be closed.
    void WatchInterstitial() {
        ads->ShowInterstitial();
        ASSERT_TRUE(Showing(FullScreenAd::Interstitial));
        // The wait follows the length set for the quick test ads, with 0.1 s to spare, so it stays
        // right if that length changes.
        run.Seconds(static_cast<float>(gametest::QuickAds().interstitialSeconds) + 0.1f);
        Close();
        ASSERT_FALSE(Network().PanelShowing());
    }

    GameRun run;
    engine::UiAdsPresenter* presenter = nullptr;
    game::AdManager* ads = nullptr;
};

TEST(Ads, BannerGoesUpAtTheBottomOnceTheFacadeIsInitialised) {
    DataFolder folder;
    AdsScene scene(folder);
    // One frame has run in the constructor and the banner is not up yet; it has to appear within
    // the next half second. The network's own state and the presenter's drawing are checked apart,
    // as one could be right without the other.
    EXPECT_FALSE(scene.Network().BannerVisible());
    scene.run.Seconds(0.5f);
    EXPECT_TRUE(scene.Network().BannerVisible());
    ASSERT_TRUE(scene.presenter->BannerShown());
}

TEST(Ads, InterstitialsAreAtLeastTheCoolDownApart) {
    // The scene sets a delay of 30 s, so the last two cases lie half a second to either side of
    // it.
    const struct {
        const char* name;
        float secondsAfterFirst;
        bool shown;
    } cases[] = {
        {"next level ending soon after", 5, false},
        {"just inside the cool-down", 29.5f, false},
        {"after the cool-down", 30.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        AdsScene scene(folder);
        scene.UntilReady();
        // Taken before the ad goes up, so the seconds in the table count from the showing and not
        // from the close.
        const double shownAt = scene.Now();
        scene.WatchInterstitial();
        EXPECT_FALSE(scene.ads->IsCanShowInterstitial());
        // Watching has used up part of the span already. If it took 1.2 s, the 29.5 s case waits
        // another 28.3 s.
        scene.run.Seconds(c.secondsAfterFirst - static_cast<float>(scene.Now() - shownAt));
        // With the next ad loaded, a refusal below can come only from the cool-down and not from a
        // missing ad.
        ASSERT_TRUE(scene.Network().IsInterstitialReady());
        scene.ads->ShowInterstitial();
        EXPECT_EQ(scene.Showing(FullScreenAd::Interstitial), c.shown);
        EXPECT_EQ(scene.TimeScale(), c.shown ? 0.0f : 1.0f);
    }
}

TEST(Ads, RequestWithNoAdReadyStartsNoCoolDown) {
    DataFolder folder;
    AdsScene scene(folder);
    scene.ads->ShowInterstitial();  // still loading
    EXPECT_FALSE(scene.Network().PanelShowing());
    // A cool-down begun by the failed request would turn this false and hold back the first ad
    // that does load.
    EXPECT_TRUE(scene.ads->IsCanShowInterstitial());
    EXPECT_EQ(scene.TimeScale(), 1.0f);
    scene.UntilReady();
    scene.ads->ShowInterstitial();
    EXPECT_TRUE(scene.Showing(FullScreenAd::Interstitial));
}

TEST(Ads, GameIsFrozenWhileTheInterstitialIsUpAndTheCoolDownRunsOn) {
    DataFolder folder;
    AdsScene scene(folder);
    const auto traceFile = folder.Path() / "trace.jsonl";
    ASSERT_TRUE(scene.run.world.AddModule<engine::Trace>().Open(traceFile));
    scene.UntilReady();
    scene.ads->ShowInterstitial();
    ASSERT_TRUE(scene.Showing(FullScreenAd::Interstitial));

    // This is the scaled clock, which has to stand still while the ad is up, unlike the one the
    // cool-down uses.
    const double frozenAt = scene.run.world.GetTime().Now();
    // The loop lasts one second longer than the 30 s delay and checks the freeze each second, so a
    // time scale restored part way through would be caught.
    for (int second = 0; second < 31; ++second) {
        scene.run.Seconds(1);
        ASSERT_EQ(scene.TimeScale(), 0.0f) << "after " << second + 1 << " s";
    }
    EXPECT_EQ(scene.run.world.GetTime().Now(), frozenAt) << "no game time passes";
    EXPECT_TRUE(scene.ads->IsCanShowInterstitial()) << "the cool-down counts real time";

    scene.Close();
    EXPECT_EQ(scene.TimeScale(), 1.0f);
    scene.run.Frames(1);
    EXPECT_GT(scene.run.world.GetTime().Now(), frozenAt);

    std::ifstream trace(traceFile);
    int shown = 0;
    // The world is still running here, so each event must have reached the file by the time it is
    // read, not just when the trace closes.
    for (std::string line; std::getline(trace, line);) {
        const auto event = nlohmann::json::parse(line);
        // The order of the && matters: the event is const, and a const JSON object must not be
        // indexed by a key it lacks, so the kind is looked up only on an ad_shown event.
        shown += event["event"] == "ad_shown" && event["kind"] == "interstitial";
    }
    EXPECT_EQ(shown, 1);
}

TEST(Ads, RewardedPaysOnlyWhenWatchedToTheEnd) {
    // The full watch lasts 2.1 s and pays once; a close after 0.5 s pays nothing, and neither does
    // a request that found no ad.
    const struct {
        const char* name;
        bool readyFirst;
        float watchSeconds;  // before the close button is pressed
        int paid;
    } cases[] = {
        {"watched to the end", true, 2.1f, 1},
        {"skipped", true, 0.5f, 0},
        {"none ready", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        AdsScene scene(folder);
        if (c.readyFirst) scene.UntilReady();
        int paid = 0;
        scene.ads->ShowRewarded([&paid](const std::string&, const std::string&) { ++paid; },
                                game::CustomAdPlacement::none);
        // The placement is recorded for each request, even when no ad was ready to show.
        EXPECT_EQ(scene.ads->LastAdPlacement(), game::CustomAdPlacement::none);
        EXPECT_EQ(scene.Showing(FullScreenAd::Rewarded), c.readyFirst);
        EXPECT_EQ(scene.TimeScale(), c.readyFirst ? 0.0f : 1.0f);
        // With no ad ready there is no panel, and so no close button for Close to press.
        if (c.readyFirst) {
            scene.run.Seconds(c.watchSeconds);
            scene.Close();
        }
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(scene.TimeScale(), 1.0f);
        EXPECT_FALSE(scene.Network().PanelShowing());

        // A later ad pays only its own callback.
        scene.UntilReady();
        int later = 0;
        scene.ads->ShowRewarded([&later](const std::string&, const std::string&) { ++later; },
                                game::CustomAdPlacement::none);
        scene.run.Seconds(2.1f);
        scene.Close();
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(later, 1);
    }
}

TEST(Ads, WithAdsOffNothingIsShownAndTheGameNeverFreezes) {
    DataFolder folder;
    AdsScene scene(folder, false);
    // Two seconds is four times what the banner test allows for the banner to appear, so a banner
    // that was merely late would be seen.
    scene.run.Seconds(2);
    EXPECT_FALSE(scene.Network().BannerVisible());
    scene.ads->ShowInterstitial();
    int paid = 0;
    scene.ads->ShowRewarded([&paid](const std::string&, const std::string&) { ++paid; },
                            game::CustomAdPlacement::none);
    EXPECT_FALSE(scene.Network().PanelShowing());
    EXPECT_EQ(scene.TimeScale(), 1.0f);
    // Nothing was shown, so no cool-down may have begun either.
    EXPECT_TRUE(scene.ads->IsCanShowInterstitial());
    EXPECT_EQ(paid, 0);
}

TEST(Ads, ManagerGoneWhileAnAdIsUpUnfreezesAndListensNoMore) {
    DataFolder folder;
    AdsScene scene(folder);
    scene.UntilReady();
    scene.ads->ShowInterstitial();
    ASSERT_EQ(scene.TimeScale(), 0.0f);
    // The removal takes effect within this call, so the time scale must be back at 1 on the next
    // line with no frame in between.
    scene.run.world.DestroyImmediate(&scene.ads->Owner());
    EXPECT_EQ(scene.TimeScale(), 1.0f);
    // Half speed is neither the 0 of a freeze nor the 1 of a release, so any leftover listener
    // that reacted to the close would change it visibly.
    scene.run.world.GetTime().SetTimeScale(0.5f);
    scene.run.Seconds(1.1f);
    scene.Close();  // the closed event reaches nobody of the old scene
    EXPECT_EQ(scene.TimeScale(), 0.5f);
}

TEST(Ads, BadCoolDownFromTheSceneIsReportedAndReplaced) {
    DataFolder folder;
    AdsScene scene(folder);
    scene.ads->SetInterstitialDelay(-3);
    scene.UntilReady();
    // Counted after the bad delay was set and the ads have loaded, so the one new problem has to
    // come from the request below, where the delay is put to use and replaced by the default.
    const size_t before = scene.run.CountProblems();
    scene.ads->ShowInterstitial();
    EXPECT_EQ(scene.run.CountProblems(), before + 1);
    EXPECT_EQ(scene.ads->InterstitialDelay(), game::AdManager::kDefaultInterstitialDelay);
}

}  // namespace
