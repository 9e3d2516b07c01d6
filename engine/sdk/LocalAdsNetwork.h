#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/IAdsFacade.h"
#include "engine/sdk/IAdsPresenter.h"

namespace engine {

class PlatformLog;

struct LocalAdsSettings {
    std::string networkName = "LocalTestNetwork";
    double initSeconds = 0.25;  // from the first update after Initialize()
    double loadSeconds = 1.5;   // after initialisation, and again after each show
    int interstitialSeconds = 3;
    int rewardedSeconds = 5;
};

// A test ad network that needs no connection: ads "load" for a while, then show as overlays
// drawn by a presenter. All timing is unscaled time handed to Update(), because the game stops
// its scaled time while a full-screen ad is up. Without a presenter nobody can press close, so a
// full-screen ad then closes itself when its countdown ends (watched to the end).
class LocalAdsNetwork final : public IAdsFacade {
public:
    LocalAdsNetwork(PlatformLog& log, LocalAdsSettings settings = {});
    ~LocalAdsNetwork() override;

    void Initialize() override;
    bool IsRuntimeInitialized() const override { return _runtimeInitialized; }
    bool IsBannerNetworkInitialized() const override { return _bannerNetworkInitialized; }

    void ShowBanner(BannerPosition position) override;
    void HideBanner() override;
    void DestroyBanner() override;

    bool IsInterstitialReady() const override { return IsReady(FullScreenAd::Interstitial); }
    void ShowInterstitial(std::string_view placement) override;
    bool IsRewardedReady() const override { return IsReady(FullScreenAd::Rewarded); }
    void ShowRewarded(std::string_view placement) override;

    // Off: nothing is ever ready or shown, and an ad on screen is closed as if by its button.
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }
    // Takes over the drawing; what is on screen now is shown on the new presenter.
    void SetPresenter(std::unique_ptr<IAdsPresenter> presenter);
    bool HasPresenter() const { return _presenter != nullptr; }

    // Once per frame, with the unscaled time since start.
    void Update(double unscaledNow);

    bool BannerVisible() const { return _enabled && _banner == BannerState::Shown; }
    std::optional<FullScreenAd> PanelShowing() const;

private:
    enum class BannerState { None, Shown, Hidden };
    struct Slot {
        std::optional<double> readyAt;  // loading until then
        bool ready = false;
    };
    struct Panel {
        FullScreenAd kind;
        std::string placement;
        double endsAt;
        int secondsLeft;
    };

    bool IsReady(FullScreenAd kind) const;
    Slot& SlotOf(FullScreenAd kind) { return _slots[static_cast<int>(kind)]; }
    void StartLoading(FullScreenAd kind);
    void Show(FullScreenAd kind, std::string_view placement);
    int SecondsLeft(const Panel& panel) const;
    void OnClose();
    void ClosePanel(bool watchedToEnd);
    void ShowBannerNow();

    PlatformLog& _log;
    LocalAdsSettings _settings;
    std::unique_ptr<IAdsPresenter> _presenter;
    Event<>::Id _closeListener = 0;

    bool _enabled = true;
    bool _initRequested = false;
    std::optional<double> _initStartedAt;
    bool _runtimeInitialized = false;
    bool _bannerNetworkInitialized = false;
    double _now = 0;

    BannerState _banner = BannerState::None;
    BannerPosition _bannerPosition = BannerPosition::Bottom;
    Slot _slots[2];
    std::optional<Panel> _panel;
};

}  // namespace engine
