#include "game/services/AdManager.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/sdk/Sdks.h"
#include "engine/sdk/UiAdsPresenter.h"
#include "engine/tween/Tweens.h"
#include "framework/time/TimeManager.h"
#include "game/core/GameTrace.h"
#include "game/services/GameAudio.h"

namespace game {

void AdManager::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_interstitialDelay", _interstitialDelay);
}

engine::IAdsFacade& AdManager::Facade() const {
    return GetWorld().Module<engine::Sdks>().Ads();
}

void AdManager::OnStart() {
    // The local network draws nothing until it has a presenter; --ads off is the program's
    // business (it switches the network off before any scene).
    engine::World& world = GetWorld();
    engine::LocalAdsNetwork& local = world.Module<engine::Sdks>().LocalAds();
    if (!local.HasPresenter()) local.SetPresenter(std::make_unique<engine::UiAdsPresenter>(world));

    engine::IAdsFacade& facade = Facade();
    facade.Initialize();
    _interstitialClosedListener = facade.OnInterstitialClosed().Add(
        [this](const std::string&, const std::string&) { Unfreeze(); });
    auto endWatched = [this](const std::string& network, const std::string& placement) {
        RewardedAdEndWatched(network, placement);
    };
    _rewardedCompletedListener = facade.OnRewardedCompleted().Add(endWatched);
    _rewardedSkippedListener = facade.OnRewardedSkipped().Add(endWatched);
    _subscribed = true;
    // A resume while the ad is still on screen must not let the game run under it.
    if (dravent::ITimeManager* time = dravent::TimeManager::Instance()) {
        _timeService = dynamic_cast<engine::Object*>(time);
        _resumeListener = time->OnPauseEvent().Add([this](bool paused) {
            if (!paused && _frozen) GetWorld().GetTime().SetTimeScale(0);
        });
    }
    StartRoutine(WaitInitForShowBanner());
}

void AdManager::OnDestroy() {
    _timerToResetInterstitial.Kill();
    if (dravent::ITimeManager* time = dravent::TimeManager::Instance();
        time && _timeService && dynamic_cast<engine::Object*>(time) == _timeService.Get())
        time->OnPauseEvent().Remove(_resumeListener);
    if (_subscribed) {
        // The facade outlives the scene: nothing of this manager may stay on its events.
        engine::IAdsFacade& facade = Facade();
        facade.OnInterstitialClosed().Remove(_interstitialClosedListener);
        facade.OnRewardedCompleted().Remove(_rewardedCompletedListener);
        facade.OnRewardedSkipped().Remove(_rewardedSkippedListener);
        facade.OnRewardedCompleted().Remove(_successListener);
        _subscribed = false;
    }
    // Nobody would be left to unfreeze the game.
    if (_frozen) Unfreeze();
}

engine::Routine AdManager::WaitInitForShowBanner() {
    co_await engine::WaitEndOfFrame{};
    for (;;) {
        const engine::IAdsFacade& facade = Facade();
        if (facade.IsRuntimeInitialized() && facade.IsBannerNetworkInitialized()) break;
        co_await engine::WaitEndOfFrame{};
    }
    ShowBanner();
}

void AdManager::ShowBanner() {
    Facade().ShowBanner(engine::BannerPosition::Bottom);
}
void AdManager::HideBanner() {
    Facade().HideBanner();
}
void AdManager::DestroyBanner() {
    Facade().DestroyBanner();
}

float AdManager::CheckedDelay() {
    if (std::isfinite(_interstitialDelay) && _interstitialDelay >= 0) return _interstitialDelay;
    GetWorld().Log().Warning("AdManager on '" + Owner().Name() + "': _interstitialDelay " +
                             std::to_string(_interstitialDelay) + " is not a duration; " +
                             std::to_string(kDefaultInterstitialDelay) + " s used");
    _interstitialDelay = kDefaultInterstitialDelay;
    return _interstitialDelay;
}

void AdManager::ShowInterstitial() {
    engine::IAdsFacade& facade = Facade();
    if (!_isCanShowInterstitial || !facade.IsInterstitialReady()) return;
    _isCanShowInterstitial = false;
    _timerToResetInterstitial.Kill();
    // Real time: the cool-down runs on while the ad holds the time scale at 0. The tween has
    // this manager as its target, so it never outlives it.
    auto allowAgain = [this] { _isCanShowInterstitial = true; };
    _timerToResetInterstitial =
        engine::Tweens::Of(GetWorld()).DelayedCall(CheckedDelay(), allowAgain, true);
    _timerToResetInterstitial.SetTarget(this);
    facade.ShowInterstitial(kInterstitialPlacement);
    TraceGameEvent(GetWorld(), "ad_shown",
                   {{"kind", "interstitial"}, {"placement", kInterstitialPlacement}});
    Freeze();
}

bool AdManager::IsReadyRewarded() const {
    return Facade().IsRewardedReady();
}

void AdManager::ShowRewarded(RewardedCallback success, CustomAdPlacement customAdPlacement) {
    _lastAdPlacement = customAdPlacement;
    engine::IAdsFacade& facade = Facade();
    if (!facade.IsRewardedReady()) return;
    // A callback left from an earlier request must not be paid for this one.
    facade.OnRewardedCompleted().Remove(_successListener);
    _successListener = 0;
    _success = std::move(success);
    if (_success) _successListener = facade.OnRewardedCompleted().Add(_success);
    const std::string placement(engine::EnumToString(customAdPlacement));
    facade.ShowRewarded(placement);
    TraceGameEvent(GetWorld(), "ad_shown", {{"kind", "rewarded"}, {"placement", placement}});
    Freeze();
}

void AdManager::RewardedAdEndWatched(const std::string&, const std::string&) {
    Unfreeze();
    engine::IAdsFacade& facade = Facade();
    // The event being raised still calls `_success` once: its listeners were fixed when raised.
    // It was never added to the skipped event, whose ids are its own.
    facade.OnRewardedCompleted().Remove(_successListener);
    _successListener = 0;
    _success = nullptr;
}

void AdManager::Freeze() {
    GetWorld().GetTime().SetTimeScale(0);
    _frozen = true;
    if (GameAudio* audio = GameAudio::Instance()) audio->SetDucked(true);
}

void AdManager::Unfreeze() {
    // A game paused meanwhile stays paused: the time service brings the scale back on resume.
    const dravent::ITimeManager* time = dravent::TimeManager::Instance();
    if (!time || !time->IsPaused()) GetWorld().GetTime().SetTimeScale(1);
    _frozen = false;
    if (GameAudio* audio = GameAudio::Instance()) audio->SetDucked(false);
}

}  // namespace game
