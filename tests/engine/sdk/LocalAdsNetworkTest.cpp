#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/PlatformLog.h"
#include "engine/sdk/LocalAdsNetwork.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

// Records what it is asked to draw; Click() is the player pressing the close button.
class FakePresenter final : public IAdsPresenter {
public:
    explicit FakePresenter(Calls& calls) : _calls(calls) {}
    void ShowBanner(BannerPosition p) override {
        _calls.push_back(p == BannerPosition::Bottom ? "banner bottom" : "banner top");
    }
    void HideBanner() override { _calls.push_back("hide banner"); }
    void ShowPanel(FullScreenAd kind, int secondsLeft) override {
        _calls.push_back(std::string("panel ") + FullScreenAdName(kind) + " " +
                         std::to_string(secondsLeft));
    }
    void UpdateCountdown(int secondsLeft) override {
        _calls.push_back("countdown " + std::to_string(secondsLeft));
    }
    void HidePanel() override { _calls.push_back("hide panel"); }
    void Click() { _onCloseClicked.Raise(); }

private:
    Calls& _calls;
};

class SdkAdsTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.05;

    SdkAdsTest() {
        log.SetStderrLevel(LogType::Error);
        log.OnMessage().Add([this](const LogMessage& m) {
            if (m.type == LogType::Warning) warnings.push_back(m.text);
        });
        auto fake = std::make_unique<FakePresenter>(drawn);
        presenter = fake.get();
        ads.SetPresenter(std::move(fake));
        ads.OnInterstitialClosed().Add(Recorder("closed"));
        ads.OnRewardedCompleted().Add(Recorder("completed"));
        ads.OnRewardedSkipped().Add(Recorder("skipped"));
    }

    std::function<void(const std::string&, const std::string&)> Recorder(std::string what) {
        return [this, what](const std::string& network, const std::string& placement) {
            events.push_back(what + " " + network + " " + placement);
        };
    }
    void Advance(double seconds) {
        for (double end = now + seconds - 1e-9; now < end;) ads.Update(now += kStep);
    }
    // Initialised, and both full-screen ads loaded.
    void Ready() {
        ads.Initialize();
        Advance(settings.initSeconds + settings.loadSeconds + 2 * kStep);
        ASSERT_TRUE(ads.IsInterstitialReady());
        ASSERT_TRUE(ads.IsRewardedReady());
        drawn.clear();
    }
    bool IsReady(FullScreenAd kind) const {
        return kind == FullScreenAd::Interstitial ? ads.IsInterstitialReady()
                                                  : ads.IsRewardedReady();
    }
    void Show(FullScreenAd kind, const std::string& placement) {
        kind == FullScreenAd::Interstitial ? ads.ShowInterstitial(placement)
                                           : ads.ShowRewarded(placement);
    }

    PlatformLog log;
    LocalAdsSettings settings;
    LocalAdsNetwork ads{log, settings};
    FakePresenter* presenter = nullptr;  // owned by `ads`
    Calls drawn;
    Calls events;
    Calls warnings;
    double now = 10;  // the network must not assume it starts at time 0
};

constexpr FullScreenAd kKinds[] = {FullScreenAd::Interstitial, FullScreenAd::Rewarded};

TEST_F(SdkAdsTest, InitialisesLaterAndLoadsBeforeBeingReady) {
    int runtimeRaised = 0, bannerRaised = 0;
    ads.OnRuntimeInitialized().Add([&] { ++runtimeRaised; });
    ads.OnBannerNetworkInitialized().Add([&] { ++bannerRaised; });
    Advance(5);
    EXPECT_FALSE(ads.IsRuntimeInitialized()) << "nothing happens before Initialize";
    ads.Initialize();
    EXPECT_FALSE(ads.IsRuntimeInitialized()) << "initialisation is never synchronous";
    Advance(settings.initSeconds - kStep);
    EXPECT_FALSE(ads.IsRuntimeInitialized());
    Advance(2 * kStep);
    EXPECT_TRUE(ads.IsRuntimeInitialized());
    EXPECT_TRUE(ads.IsBannerNetworkInitialized());
    for (FullScreenAd kind : kKinds) EXPECT_FALSE(IsReady(kind)) << FullScreenAdName(kind);
    Advance(settings.loadSeconds - 2 * kStep);
    for (FullScreenAd kind : kKinds) EXPECT_FALSE(IsReady(kind)) << FullScreenAdName(kind);
    Advance(2 * kStep);
    for (FullScreenAd kind : kKinds) EXPECT_TRUE(IsReady(kind)) << FullScreenAdName(kind);
    ads.Initialize();
    Advance(1);
    EXPECT_EQ(runtimeRaised, 1);
    EXPECT_EQ(bannerRaised, 1);
}

TEST_F(SdkAdsTest, InterstitialCountsDownThenClosesOnce) {
    Ready();
    ads.ShowInterstitial("win");
    EXPECT_FALSE(ads.IsInterstitialReady());
    EXPECT_FALSE(ads.IsRewardedReady()) << "one full-screen ad at a time";
    presenter->Click();  // no close button yet
    EXPECT_EQ(ads.PanelShowing(), FullScreenAd::Interstitial);
    Advance(settings.interstitialSeconds);
    EXPECT_EQ(drawn, (Calls{"panel interstitial 3", "countdown 2", "countdown 1", "countdown 0"}));
    EXPECT_TRUE(events.empty());

    presenter->Click();
    presenter->Click();
    Advance(1);
    EXPECT_EQ(events, (Calls{"closed LocalTestNetwork win"}));
    EXPECT_EQ(drawn.back(), "hide panel");
    EXPECT_FALSE(ads.PanelShowing());
    EXPECT_FALSE(ads.IsInterstitialReady()) << "the next one loads after the show";
    EXPECT_TRUE(ads.IsRewardedReady());
    Advance(settings.loadSeconds);
    EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST_F(SdkAdsTest, RewardedWatchedToTheEndCompletesClosedEarlySkips) {
    struct Case {
        double closeAfter;
        const char* expected;
    };
    const Case cases[] = {
        {0.0, "skipped LocalTestNetwork shop"},
        {settings.rewardedSeconds - 0.5, "skipped LocalTestNetwork shop"},
        {static_cast<double>(settings.rewardedSeconds), "completed LocalTestNetwork shop"},
        {settings.rewardedSeconds + 3.0, "completed LocalTestNetwork shop"},
    };
    Ready();
    for (const Case& c : cases) {
        events.clear();
        Advance(settings.loadSeconds);
        ads.ShowRewarded("shop");
        Advance(c.closeAfter);
        EXPECT_TRUE(events.empty()) << "nothing until the player closes it";
        presenter->Click();
        presenter->Click();
        EXPECT_EQ(events, (Calls{c.expected})) << "closed after " << c.closeAfter << " s";
    }
}

TEST_F(SdkAdsTest, WithoutPresenterAnAdClosesItselfAtTheEnd) {
    struct Case {
        FullScreenAd kind;
        int seconds;
        const char* expected;
    };
    const Case cases[] = {
        {FullScreenAd::Interstitial, settings.interstitialSeconds, "closed LocalTestNetwork x"},
        {FullScreenAd::Rewarded, settings.rewardedSeconds, "completed LocalTestNetwork x"},
    };
    ads.SetPresenter(nullptr);
    Ready();
    for (const Case& c : cases) {
        events.clear();
        Show(c.kind, "x");
        Advance(c.seconds - 2 * kStep);
        EXPECT_TRUE(events.empty()) << FullScreenAdName(c.kind);
        Advance(2 * kStep);
        EXPECT_EQ(events, (Calls{c.expected}));
    }
}

TEST_F(SdkAdsTest, ShowWhileNotReadyDoesNothingAndSaysSo) {
    struct Case {
        const char* situation;
        std::function<void()> before;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"before initialising", [] {}, "none is ready"},
        {"while loading",
         [this] {
             ads.Initialize();
             Advance(settings.initSeconds + kStep);
         },
         "none is ready"},
        {"while another is on screen",
         [this] {
             Advance(settings.loadSeconds);
             ads.ShowRewarded("first");
             drawn.clear();
         },
         "a rewarded is on screen"},
    };
    for (const Case& c : cases) {
        c.before();
        for (FullScreenAd kind : kKinds) {
            warnings.clear();
            Show(kind, "menu");
            Advance(0.5);
            for (const std::string& call : drawn)
                EXPECT_NE(call.rfind("panel", 0), 0u) << c.situation << ": " << call;
            EXPECT_TRUE(events.empty()) << c.situation;
            ASSERT_EQ(warnings.size(), 1u) << c.situation;
            EXPECT_NE(warnings[0].find(FullScreenAdName(kind)), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("'menu'"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
        }
    }
}

TEST_F(SdkAdsTest, SwitchedOffNeverReadyAndShowsNothing) {
    ads.SetEnabled(false);
    ads.Initialize();
    Advance(10);
    EXPECT_FALSE(ads.IsRuntimeInitialized());
    ads.ShowBanner(BannerPosition::Bottom);
    for (FullScreenAd kind : kKinds) {
        EXPECT_FALSE(IsReady(kind));
        Show(kind, "win");
    }
    Advance(10);
    EXPECT_TRUE(drawn.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(warnings.empty()) << "ads being off is not a fault";
}

TEST_F(SdkAdsTest, SwitchingOffClosesTheAdOnScreen) {
    const std::pair<FullScreenAd, const char*> cases[] = {
        {FullScreenAd::Interstitial, "closed LocalTestNetwork lose"},
        {FullScreenAd::Rewarded, "skipped LocalTestNetwork lose"},
    };
    Ready();
    for (const auto& [kind, expected] : cases) {
        events.clear();
        ads.SetEnabled(true);
        Advance(settings.loadSeconds + kStep);
        Show(kind, "lose");
        Advance(1);
        ads.SetEnabled(false);
        EXPECT_EQ(events, (Calls{expected})) << "so the game that froze for it goes on";
        EXPECT_EQ(drawn.back(), "hide panel");
        EXPECT_FALSE(IsReady(kind));
    }
}

TEST_F(SdkAdsTest, BannerShowsOnceItsNetworkIsUp) {
    ads.ShowBanner(BannerPosition::Bottom);
    EXPECT_TRUE(drawn.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("banner network is not initialised"), std::string::npos);

    Ready();
    ads.ShowBanner(BannerPosition::Bottom);
    ads.ShowBanner(BannerPosition::Bottom);
    ads.HideBanner();
    ads.HideBanner();
    ads.ShowBanner(BannerPosition::Bottom);
    ads.DestroyBanner();
    EXPECT_EQ(drawn, (Calls{"banner bottom", "hide banner", "banner bottom", "hide banner"}));
    EXPECT_FALSE(ads.BannerVisible());

    // A presenter attached later draws what is already up.
    ads.ShowBanner(BannerPosition::Bottom);
    Calls second;
    ads.SetPresenter(std::make_unique<FakePresenter>(second));
    EXPECT_EQ(second, (Calls{"banner bottom"}));
    EXPECT_EQ(drawn.back(), "hide banner") << "the old presenter takes its banner down";
}

}  // namespace
