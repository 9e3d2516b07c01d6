/*
 * Simulates an ad network whose clock moves only when Update() is called. Update() finishes
 * initialisation, turns loaded slots ready and counts down the full-screen ad. Show() spends a
 * ready slot to open the single _panel; ClosePanel() ends it, starts the next load and raises the
 * outcome event. All state lives here, and the presenter is only told what to draw.
 */
#include "engine/sdk/LocalAdsNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/PlatformLog.h"

namespace engine {

namespace {
constexpr FullScreenAd kFullScreenAds[] = {FullScreenAd::Interstitial, FullScreenAd::Rewarded};
}

LocalAdsNetwork::LocalAdsNetwork(PlatformLog& log, LocalAdsSettings settings)
    : _log(log), _settings(std::move(settings)) {}

LocalAdsNetwork::~LocalAdsNetwork() = default;

// Only records the request. The wait runs from the first Update() with ads on: with initSeconds at
// 0.25 and that update at 10.0, initialisation completes in the first update at or after 10.25.
void LocalAdsNetwork::Initialize() {
    if (_initRequested) return;
    _initRequested = true;
    _log.Info(fmt::format("ads: initialising the local network {}{}", _settings.networkName,
                          _enabled ? "" : " (ads are off: it waits until they are on)"));
}

void LocalAdsNetwork::Update(double unscaledNow) {
    // Kept current even while ads are off, so that loads started by SetEnabled(true) are timed
    // from the latest frame.
    _now = unscaledNow;
    if (!_enabled) return;

    if (_initRequested && !_runtimeInitialized) {
        if (!_initStartedAt) _initStartedAt = _now;
        if (_now - *_initStartedAt >= _settings.initSeconds) {
            // Set before StartLoading(), which does nothing until this flag is true. Loading
            // begins before the event goes out, so a listener finds both kinds still loading.
            _runtimeInitialized = true;
            _log.Info("ads: runtime initialised");
            for (FullScreenAd kind : kFullScreenAds) StartLoading(kind);
            _onRuntimeInitialized.Raise();
            _bannerNetworkInitialized = true;
            _log.Info(fmt::format("ads: banner network {} initialised", _settings.networkName));
            _onBannerNetworkInitialized.Raise();
        }
    }

    for (FullScreenAd kind : kFullScreenAds) {
        Slot& slot = SlotOf(kind);
        if (!slot.ready && slot.readyAt && _now >= *slot.readyAt) {
            slot.ready = true;
            slot.readyAt.reset();
            _log.Info(fmt::format("ads: {} loaded", FullScreenAdName(kind)));
        }
    }

    if (_panel) {
        const int left = SecondsLeft(*_panel);
        if (left != _panel->secondsLeft) {
            _panel->secondsLeft = left;
            if (_presenter) _presenter->UpdateCountdown(left);
        }
        // Comes last because ClosePanel() raises an event whose listeners may open another ad.
        // With a presenter, a panel at 0 waits for OnClose() instead.
        if (!_presenter && left == 0) ClosePanel(true);
    }
}

bool LocalAdsNetwork::IsReady(FullScreenAd kind) const {
    return _enabled && !_panel && _slots[static_cast<int>(kind)].ready;
}

void LocalAdsNetwork::StartLoading(FullScreenAd kind) {
    if (!_enabled || !_runtimeInitialized) return;
    Slot& slot = SlotOf(kind);
    slot.ready = false;
    slot.readyAt = _now + _settings.loadSeconds;
}

void LocalAdsNetwork::ShowInterstitial(std::string_view placement) {
    Show(FullScreenAd::Interstitial, placement);
}

void LocalAdsNetwork::ShowRewarded(std::string_view placement) {
    Show(FullScreenAd::Rewarded, placement);
}

void LocalAdsNetwork::Show(FullScreenAd kind, std::string_view placement) {
    const char* name = FullScreenAdName(kind);
    if (!_enabled) {
        _log.Info(
            fmt::format("ads: {} for placement '{}' not shown: ads are off", name, placement));
        return;
    }
    if (_panel) {
        _log.Warning(fmt::format("ads: {} for placement '{}' not shown: a {} is on screen", name,
                                 placement, FullScreenAdName(_panel->kind)));
        return;
    }
    Slot& slot = SlotOf(kind);
    if (!slot.ready) {
        _log.Warning(
            fmt::format("ads: {} for placement '{}' not shown: none is ready", name, placement));
        return;
    }
    slot.ready = false;
    const int seconds = kind == FullScreenAd::Interstitial ? _settings.interstitialSeconds
                                                           : _settings.rewardedSeconds;
    _panel = Panel{kind, std::string(placement), _now + seconds, seconds};
    _log.Info(fmt::format("ads: showing {} for placement '{}'", name, placement));
    if (_presenter) _presenter->ShowPanel(kind, seconds);
}

// Rounds up, so 2.3 s left shows as 3, and 0 appears only once the time is up to within a
// microsecond.
int LocalAdsNetwork::SecondsLeft(const Panel& panel) const {
    // The tolerance keeps accumulated frame deltas from showing "1" at the very end.
    return std::max(0, static_cast<int>(std::ceil(panel.endsAt - _now - 1e-6)));
}

// A rewarded ad may be closed at any time: with 2 s left it ends as skipped, at 0 as completed. An
// interstitial ignores the click until 0.
void LocalAdsNetwork::OnClose() {
    if (!_panel) return;
    const int left = SecondsLeft(*_panel);
    if (_panel->kind == FullScreenAd::Interstitial && left > 0) {
        _log.Info(fmt::format("ads: the interstitial can be closed in {} s", left));
        return;
    }
    ClosePanel(left == 0);
}

void LocalAdsNetwork::ClosePanel(bool watchedToEnd) {
    // Requires an open panel. It is moved out and cleared before the event is raised, so a
    // listener sees no panel on screen and may at once show the other kind if that has loaded.
    const Panel panel = std::move(*_panel);
    _panel.reset();
    if (_presenter) _presenter->HidePanel();
    StartLoading(panel.kind);

    AdEvent* event = &_onInterstitialClosed;
    const char* outcome = "closed";
    if (panel.kind == FullScreenAd::Rewarded) {
        event = watchedToEnd ? &_onRewardedCompleted : &_onRewardedSkipped;
        outcome = watchedToEnd ? "completed" : "skipped";
    }
    _log.Info(fmt::format("ads: {} for placement '{}' {}", FullScreenAdName(panel.kind),
                          panel.placement, outcome));
    event->Raise(_settings.networkName, panel.placement);
}

void LocalAdsNetwork::ShowBanner(BannerPosition position) {
    if (!_enabled) {
        _log.Info("ads: banner not shown: ads are off");
        return;
    }
    if (!_bannerNetworkInitialized) {
        _log.Warning("ads: banner not shown: the banner network is not initialised yet");
        return;
    }
    // A repeat at the same edge does nothing; a change of edge takes the old banner down before
    // the new one is drawn.
    const bool moved = _banner == BannerState::Shown && position != _bannerPosition;
    if (_banner == BannerState::Shown && !moved) return;
    if (moved && _presenter) _presenter->HideBanner();
    _bannerPosition = position;
    _banner = BannerState::Shown;
    _log.Info(fmt::format("ads: banner shown at the {}",
                          position == BannerPosition::Bottom ? "bottom" : "top"));
    ShowBannerNow();
}

void LocalAdsNetwork::ShowBannerNow() {
    if (_presenter) _presenter->ShowBanner(_bannerPosition);
}

void LocalAdsNetwork::HideBanner() {
    if (_banner != BannerState::Shown) return;
    _banner = BannerState::Hidden;
    // While ads are off the presenter's banner is already down, so only the state changes, and
    // SetEnabled(true) then leaves the banner hidden.
    if (_enabled && _presenter) _presenter->HideBanner();
}

void LocalAdsNetwork::DestroyBanner() {
    HideBanner();
    _banner = BannerState::None;
}

void LocalAdsNetwork::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    // Changed before the panel is closed, so that ClosePanel() starts no load and a listener
    // asking for another ad is refused.
    _enabled = enabled;
    _log.Info(enabled ? "ads: on" : "ads: off");
    if (!enabled) {
        // Closed as if by its button, so whoever froze the game for it gets its event.
        if (_panel) ClosePanel(SecondsLeft(*_panel) == 0);
        // _banner stays Shown, which is how switching ads on again brings the banner back.
        if (_banner == BannerState::Shown && _presenter) _presenter->HideBanner();
        for (Slot& slot : _slots) slot = Slot{};
        return;
    }
    for (FullScreenAd kind : kFullScreenAds) StartLoading(kind);
    if (_banner == BannerState::Shown) ShowBannerNow();
}

// The old presenter is unhooked and cleared while it still exists. The new one then gets the
// banner and the panel with the seconds last counted, so the ad carries on where it was. Passing
// null leaves an open panel to close itself in Update().
void LocalAdsNetwork::SetPresenter(std::unique_ptr<IAdsPresenter> presenter) {
    if (_presenter) {
        _presenter->OnCloseClicked().Remove(_closeListener);
        if (_panel) _presenter->HidePanel();
        if (BannerVisible()) _presenter->HideBanner();
    }
    _presenter = std::move(presenter);
    if (!_presenter) return;
    _closeListener = _presenter->OnCloseClicked().Add([this] { OnClose(); });
    if (BannerVisible()) ShowBannerNow();
    if (_panel) _presenter->ShowPanel(_panel->kind, _panel->secondsLeft);
}

std::optional<FullScreenAd> LocalAdsNetwork::PanelShowing() const {
    if (!_panel) return std::nullopt;
    return _panel->kind;
}

}  // namespace engine
