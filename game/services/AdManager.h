#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "game/services/CustomAdPlacement.h"

namespace engine {
class IAdsFacade;
}

namespace game {

// The game's one contact with advertising: the banner once the facade is up, an interstitial
// at a level's end at most once per cool-down of real time, and rewarded ads for future
// screens. While a full-screen ad is on screen the game is frozen (time scale 0).
class AdManager : public engine::Component {
    ENGINE_COMPONENT(AdManager)
public:
    using RewardedCallback =
        std::function<void(const std::string& network, const std::string& placement)>;

    static constexpr float kDefaultInterstitialDelay = 30;
    static constexpr const char* kInterstitialPlacement = "LevelEnd";

    void Reflect(engine::FieldVisitor& v) override;
    // Gives the local network a presenter when it has none, initialises the facade, subscribes
    // to its events and waits to show the banner.
    void OnStart() override;
    void OnDestroy() override;

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    // Shows an interstitial when one is ready and the cool-down has run out; else nothing.
    void ShowInterstitial();
    bool IsReadyRewarded() const;
    // `success` runs once if the player watches the ad to the end; never when none is ready.
    void ShowRewarded(RewardedCallback success, CustomAdPlacement customAdPlacement);
    // The end of a rewarded ad, completed or skipped.
    void RewardedAdEndWatched(const std::string& network, const std::string& location);

    float InterstitialDelay() const { return _interstitialDelay; }
    void SetInterstitialDelay(float seconds) { _interstitialDelay = seconds; }
    bool IsCanShowInterstitial() const { return _isCanShowInterstitial; }
    CustomAdPlacement LastAdPlacement() const { return _lastAdPlacement; }

private:
    engine::IAdsFacade& Facade() const;
    engine::Routine WaitInitForShowBanner();
    void Freeze();
    void Unfreeze();
    float CheckedDelay();

    float _interstitialDelay = kDefaultInterstitialDelay;
    RewardedCallback _success;
    bool _isCanShowInterstitial = true;
    engine::Tween _timerToResetInterstitial;
    CustomAdPlacement _lastAdPlacement = CustomAdPlacement::none;

    // Listener ids on the facade, which outlives this scene: all removed on destroy.
    engine::Event<>::Id _interstitialClosedListener = 0;
    engine::Event<>::Id _rewardedCompletedListener = 0;
    engine::Event<>::Id _rewardedSkippedListener = 0;
    engine::Event<>::Id _successListener = 0;
    bool _subscribed = false;
    // On the time service, which outlives this scene.
    engine::Ref<engine::Object> _timeService;
    engine::Event<bool>::Id _resumeListener = 0;
    // Whether this manager set the time scale to 0 and has not restored it yet.
    bool _frozen = false;
};

}  // namespace game
