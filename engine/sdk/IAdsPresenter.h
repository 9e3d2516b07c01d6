#pragma once
#include "engine/core/Event.h"
#include "engine/sdk/AdTypes.h"

namespace engine {

// Draws what the local ads network shows. The network decides what and when; a presenter only
// draws, and reports the close button through OnCloseClicked().
class IAdsPresenter {
public:
    virtual ~IAdsPresenter() = default;

    virtual void ShowBanner(BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    // A full-screen panel. An interstitial offers its close button once the countdown is at 0;
    // a rewarded ad offers it from the start (closing early skips the reward).
    virtual void ShowPanel(FullScreenAd kind, int secondsLeft) = 0;
    virtual void UpdateCountdown(int secondsLeft) = 0;
    virtual void HidePanel() = 0;

    Event<>& OnCloseClicked() { return _onCloseClicked; }

protected:
    Event<> _onCloseClicked;
};

}  // namespace engine
