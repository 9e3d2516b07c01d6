#pragma once
#include <string_view>

#include "engine/core/Event.h"
#include "engine/sdk/AdTypes.h"

namespace engine {

// The one door to advertising: banner, interstitial and rewarded ads over whatever networks a
// back end wraps. Events are raised on the main thread, from the owner's frame update.
class IAdsFacade {
public:
    virtual ~IAdsFacade() = default;

    virtual void Initialize() = 0;
    virtual bool IsRuntimeInitialized() const = 0;
    virtual bool IsBannerNetworkInitialized() const = 0;

    virtual void ShowBanner(BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(std::string_view placement) = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual void ShowRewarded(std::string_view placement) = 0;

    Event<>& OnRuntimeInitialized() { return _onRuntimeInitialized; }
    Event<>& OnBannerNetworkInitialized() { return _onBannerNetworkInitialized; }
    AdEvent& OnInterstitialClosed() { return _onInterstitialClosed; }
    // Watched to the end.
    AdEvent& OnRewardedCompleted() { return _onRewardedCompleted; }
    // Closed before the end: no reward.
    AdEvent& OnRewardedSkipped() { return _onRewardedSkipped; }

protected:
    Event<> _onRuntimeInitialized;
    Event<> _onBannerNetworkInitialized;
    AdEvent _onInterstitialClosed;
    AdEvent _onRewardedCompleted;
    AdEvent _onRewardedSkipped;
};

}  // namespace engine
