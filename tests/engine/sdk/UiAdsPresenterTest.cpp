#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sdk/LocalAdsNetwork.h"
#include "engine/sdk/UiAdsPresenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

class UiAdsPresenterTest : public enginetest::UiFixture {
protected:
    UiAdsPresenterTest() { world.Module<EventSystem>(); }

    static Rect ScreenRectOf(const Component& component) {
        return RectTransform::Of(&component.GetTransform())->WorldRect();
    }
    // Where the close button sits when it is shown.
    Vec2 CloseSpot(UiAdsPresenter& presenter) {
        presenter.ShowPanel(FullScreenAd::Rewarded, 1);
        Frames(1);
        const Vec2 spot = ScreenRectOf(*presenter.CloseButton()).Center();
        presenter.HidePanel();
        return spot;
    }
    void TapAfterLayout(const Vec2& at) {
        Frames(1);
        Tap(at);
    }
};

TEST_F(UiAdsPresenterTest, CloseButtonRaisesTheEventOnlyWhenTheAdMayBeClosed) {
    UiAdsPresenter presenter(world);
    int closeClicks = 0;
    presenter.OnCloseClicked().Add([&closeClicks] { ++closeClicks; });
    const Vec2 closeSpot = CloseSpot(presenter);

    const struct {
        const char* name;
        FullScreenAd kind;
        int secondsLeft;
        bool closable;
    } cases[] = {
        {"interstitial counting down", FullScreenAd::Interstitial, 3, false},
        {"interstitial at 0", FullScreenAd::Interstitial, 0, true},
        {"rewarded counting down", FullScreenAd::Rewarded, 5, true},
        {"rewarded at 0", FullScreenAd::Rewarded, 0, true},
    };
    for (const auto& c : cases) {
        closeClicks = 0;
        presenter.ShowPanel(c.kind, c.secondsLeft);
        EXPECT_TRUE(presenter.PanelShown()) << c.name;
        EXPECT_EQ(presenter.CountdownText()->GetText(),
                  UiAdsPresenter::CountdownLine(c.kind, c.secondsLeft))
            << c.name;
        TapAfterLayout(closeSpot);
        EXPECT_EQ(closeClicks, c.closable ? 1 : 0) << c.name;
        presenter.HidePanel();
        EXPECT_FALSE(presenter.PanelShown()) << c.name;
    }
    EXPECT_NE(UiAdsPresenter::CountdownLine(FullScreenAd::Interstitial, 3),
              UiAdsPresenter::CountdownLine(FullScreenAd::Interstitial, 2));
}

// The whole loop: the network shows an interstitial on the presenter, counts it down, and the
// player's tap on the close button ends it with the network's closed event.
TEST_F(UiAdsPresenterTest, TappingCloseOnTheLocalNetworksInterstitialClosesIt) {
    LocalAdsSettings settings;
    LocalAdsNetwork ads(world.Log(), settings);
    auto owned = std::make_unique<UiAdsPresenter>(world);
    UiAdsPresenter& presenter = *owned;
    const Vec2 closeSpot = CloseSpot(presenter);
    ads.SetPresenter(std::move(owned));
    int closed = 0;
    ads.OnInterstitialClosed().Add([&closed](const std::string&, const std::string&) { ++closed; });

    double now = 0;
    auto advance = [&](double seconds) {
        for (double end = now + seconds; now < end - 1e-9;) {
            ads.Update(now += kFrame);
            Frames(1);
        }
    };
    ads.Initialize();
    advance(settings.initSeconds + settings.loadSeconds + 0.1);
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial("test");
    EXPECT_TRUE(presenter.PanelShown());

    TapAfterLayout(closeSpot);  // not closable yet
    EXPECT_EQ(closed, 0);
    advance(settings.interstitialSeconds);
    EXPECT_EQ(presenter.CountdownText()->GetText(),
              UiAdsPresenter::CountdownLine(FullScreenAd::Interstitial, 0));
    TapAfterLayout(closeSpot);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(presenter.PanelShown());
    EXPECT_FALSE(ads.PanelShowing().has_value());
}

TEST_F(UiAdsPresenterTest, ReplacedPresentersButtonReachesNobody) {
    LocalAdsSettings settings;
    LocalAdsNetwork ads(world.Log(), settings);
    auto owned = std::make_unique<UiAdsPresenter>(world);
    Ref<Button> oldClose;
    {
        UiAdsPresenter& first = *owned;
        ads.SetPresenter(std::move(owned));
        first.ShowPanel(FullScreenAd::Rewarded, 1);
        oldClose = first.CloseButton();
    }
    int closed = 0;
    ads.OnRewardedSkipped().Add([&closed](const std::string&, const std::string&) { ++closed; });
    ads.SetPresenter(std::make_unique<UiAdsPresenter>(world));
    ASSERT_TRUE(oldClose) << "removed at the end of the frame";
    oldClose->OnClick().Raise();
    Frames(1);
    EXPECT_FALSE(oldClose);
    EXPECT_EQ(closed, 0);
}

TEST_F(UiAdsPresenterTest, PanelSwallowsTapsMeantForTheGameUnderneath) {
    UiAdsPresenter presenter(world);
    Canvas& game = MakeCanvas("Game");
    int gameClicks = 0;
    RectTransform& rect = MakeRect("Play", game.GetTransform(), {340, 860}, {400, 200});
    rect.Owner().AddComponent<UiImage>();
    rect.Owner().AddComponent<Button>().OnClick().Add([&gameClicks] { ++gameClicks; });
    Frames(1);
    const Vec2 onPlay = ScreenRectOf(rect).Center();

    presenter.ShowPanel(FullScreenAd::Interstitial, 3);
    TapAfterLayout(onPlay);
    EXPECT_EQ(gameClicks, 0);
    presenter.HidePanel();
    TapAfterLayout(onPlay);
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(UiAdsPresenterTest, BannerIsAFullWidthStripAlongTheAskedEdge) {
    UiAdsPresenter presenter(world);
    const struct {
        BannerPosition position;
        float bottom;
    } cases[] = {
        {BannerPosition::Bottom, 0},
        {BannerPosition::Top, kScreen.y - UiAdsPresenter::kBannerHeight},
        {BannerPosition::Bottom, 0},
    };
    for (const auto& c : cases) {
        presenter.ShowBanner(c.position);
        Frames(1);
        ASSERT_TRUE(presenter.BannerShown());
        const Rect strip = ScreenRectOf(presenter.Banner()->GetTransform());
        EXPECT_NEAR(strip.XMin(), 0, 0.5f);
        EXPECT_NEAR(strip.width, kScreen.x, 0.5f);
        EXPECT_NEAR(strip.YMin(), c.bottom, 0.5f);
        EXPECT_NEAR(strip.height, UiAdsPresenter::kBannerHeight, 0.5f);
        presenter.HideBanner();
        EXPECT_FALSE(presenter.BannerShown());
    }
}

}  // namespace
}  // namespace engine
