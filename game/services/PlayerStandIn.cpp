/*
 * Acts as a simulated finger, deciding once per late update what it does. A finger that is down is
 * held until its time is up; otherwise the first pressable button in target order is watched and
 * pressed once it has stood still; only when no button is in sight may a random tap follow.
 * Presses and taps share one finger state and reach the game as injected pointer input. Button
 * references are cached and looked up again after a scene change, or at intervals while one is
 * missing.
 */
#include "game/services/PlayerStandIn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/sdk/Sdks.h"
#include "engine/sdk/UiAdsPresenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameTrace.h"
#include "game/screens/LosePage.h"
#include "game/screens/TapToStartPage.h"
#include "game/screens/TutorialPanel.h"
#include "game/screens/WinPage.h"
#include "game/services/PlayerStandInSight.h"

namespace game {

namespace {

// A rect that moved or changed size by less than this (pixels) is standing still.
constexpr float kStillPixels = 0.5f;

// Compared with the rect stored when the watch began, not with last frame's, so slow drift adds
// up: at 0.2 pixels a frame, 0.2 and 0.4 still match, and 0.6 starts the watch again.
bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return std::abs(a.x - b.x) < kStillPixels && std::abs(a.y - b.y) < kStillPixels &&
           std::abs(a.width - b.width) < kStillPixels &&
           std::abs(a.height - b.height) < kStillPixels;
}

// The panel's own close button: the one it listens to, else one on the panel.
engine::Button* TutorialCloseButton(TutorialPanel& panel) {
    // Reflection gives access to the panel's field without an accessor for it.
    engine::FieldList fields;
    panel.Reflect(fields);
    for (const auto& entry : fields.entries) {
        // The type must match as well as the name, because the cast below trusts the field's raw
        // value pointer.
        if (entry.name != "_closeButton" ||
            entry.field.type != &engine::FieldTypeOf<engine::Ref<engine::Button>>())
            continue;
        if (auto* button = static_cast<engine::Ref<engine::Button>*>(entry.field.value)->Get())
            return button;
    }
    // Reached when the field is missing, has another type or holds no button.
    return panel.Owner().GetComponentInChildren<engine::Button>(true);
}

}  // namespace

PlayerStandIn::PlayerStandIn(engine::World& world, Settings settings)
    : WorldModule(world), _settings(settings), _input(world.Module<engine::Input>()) {
    // A new scene brings new pages: look for their buttons again.
    _sceneListener = world.OnSceneActivated().Add([this](engine::Scene&) { _resolved = false; });
    DrawTapGap();
}

PlayerStandIn::~PlayerStandIn() {
    // The listener captures this module, so it must not outlive it.
    GetWorld().OnSceneActivated().Remove(_sceneListener);
}

void PlayerStandIn::SetSettings(const Settings& settings) {
    _settings = settings;
    // Draws anew, so a changed gap range applies at once; the time counted towards the previous
    // tap is dropped.
    DrawTapGap();
}

void PlayerStandIn::DrawTapGap() {
    _sinceTap = 0;
    // Without random taps the shared generator is left alone: the game draws the same numbers
    // as when nobody stands in.
    if (!_settings.randomTaps) return;
    // Keeps the range from being negative or reversed: a minimum of 3 with a maximum of 2 gives a
    // gap of exactly 3.
    const float low = std::max(0.0f, _settings.tapGapMin);
    const float high = std::max(low, _settings.tapGapMax);
    _tapGap = GetWorld().GetRandom().Range(low, high);
}

// Refreshes the four page targets together; a page not found empties its slot. The ad's slot is
// left to AdCloseButton(). The timer restarts even when nothing was found, which is what spaces
// out the searches.
void PlayerStandIn::ResolvePageButtons() {
    engine::World& world = GetWorld();
    auto slot = [this](Target target) -> engine::Ref<engine::Button>& {
        return _buttons[static_cast<size_t>(target)];
    };
    TutorialPanel* tutorial = world.FindComponent<TutorialPanel>(true);
    slot(Target::TutorialClose) = tutorial ? TutorialCloseButton(*tutorial) : nullptr;
    TapToStartPage* start = world.FindComponent<TapToStartPage>(true);
    slot(Target::TapToStart) = start ? start->TapToStartButton() : nullptr;
    WinPage* win = world.FindComponent<WinPage>(true);
    slot(Target::Continue) = win ? win->ContinueButton() : nullptr;
    LosePage* lose = world.FindComponent<LosePage>(true);
    slot(Target::Reload) = lose ? lose->ReloadButton() : nullptr;
    _resolved = true;
    _sinceResolve = 0;
}

engine::Button* PlayerStandIn::AdCloseButton() {
    engine::Sdks* sdks = GetWorld().FindModule<engine::Sdks>();
    // Checked before the cache, so a button kept from an earlier ad is not offered while no ad is
    // showing.
    if (!sdks || !sdks->LocalAds().PanelShowing()) return nullptr;
    engine::Ref<engine::Button>& cached = _buttons[static_cast<size_t>(Target::AdClose)];
    if (cached) return cached.Get();
    // The ad is drawn on a canvas above everything else; its one button closes it.
    engine::UiSystem* ui = GetWorld().FindModule<engine::UiSystem>();
    if (!ui) return nullptr;
    for (const engine::Ref<engine::Canvas>& canvas : ui->Canvases()) {
        if (!canvas || canvas->SortOrder() < engine::UiAdsPresenter::kSortOrder) continue;
        if (auto* button = canvas->Owner().GetComponentInChildren<engine::Button>(true)) {
            cached = button;
            return button;
        }
    }
    return nullptr;
}

engine::Button* PlayerStandIn::Resolve(Target target) {
    if (target == Target::AdClose) return AdCloseButton();
    // A scene change forces a search at once. A button that is merely missing waits for the
    // interval, or every absent page would cost a scene search each frame.
    engine::Button* button = _buttons[static_cast<size_t>(target)].Get();
    // Pages made or replaced after the scene came up are found at the next look around.
    if (!_resolved || (!button && _sinceResolve >= kLookAroundSeconds)) {
        ResolvePageButtons();
        button = _buttons[static_cast<size_t>(target)].Get();
    }
    return button;
}

// Returns true while a button is only being watched, not just when it is pressed, so random taps
// hold off as long as one is pressable. A target earlier in the order takes over the watch and
// starts it from zero.
bool PlayerStandIn::LookForButton(float unscaledDelta) {
    engine::UiSystem* ui = GetWorld().FindModule<engine::UiSystem>();
    if (!ui) return false;
    for (size_t k = 0; k < kTargets; ++k) {
        const auto target = static_cast<Target>(k);
        engine::Button* button = Resolve(target);
        if (!button) continue;
        const std::optional<PressableButton> seen = FindPressPoint(*ui, *button);
        if (!seen) continue;
        if (target == _watched && SameRect(seen->rect, _watchedRect)) {
            _watchedFor += unscaledDelta;
        } else {
            _watched = target;
            _watchedRect = seen->rect;
            _watchedFor = 0;
        }
        // Time counts from the second sighting: with a 0.4 second reaction and frames of 0.25, the
        // watch reads 0, 0.25, 0.5 and presses on the third. A reaction of 0 presses at first
        // sight.
        if (_watchedFor >= _settings.reactionSeconds) {
            ++_presses[k];
            TraceGameEvent(GetWorld(), "stand_in_press",
                           {{"button", engine::EnumToString(target)},
                            {"x", seen->point.x},
                            {"y", seen->point.y}});
            Press(seen->point);
        }
        return true;
    }
    // Forgets the last button, so one that vanishes and returns in the same place must stand still
    // for the full time again.
    _watched = Target::Count;
    return false;
}

void PlayerStandIn::RandomTap(float scaledDelta) {
    // Counts scaled time, so no taps fall due while game time stands still, and only on frames
    // with no finger down and no button in sight.
    _sinceTap += scaledDelta;
    if (_sinceTap < _tapGap) return;
    engine::UiSystem* ui = GetWorld().FindModule<engine::UiSystem>();
    if (!ui) return;
    const engine::Vec2i screen = ui->ScreenSize();
    engine::Random& random = GetWorld().GetRandom();
    const float x = random.Range(0.1f, 0.9f) * static_cast<float>(screen.x);
    // The inner maximum keeps the range valid when the setting is below 0.05. With the defaults, a
    // 1000 by 2000 screen gets x from 100 to 900 and y from 100 to 1000.
    const float y =
        random.Range(0.05f, std::max(0.05f, _settings.tapAreaTop)) * static_cast<float>(screen.y);
    ++_taps;
    TraceGameEvent(GetWorld(), "stand_in_tap", {{"x", x}, {"y", y}});
    Press({x, y});
    DrawTapGap();
}

// Only puts the finger down; OnLateUpdate() lifts it through Release() once the hold time has
// passed.
void PlayerStandIn::Press(engine::Vec2 point) {
    _input.InjectPointer(true, point);
    _fingerDown = true;
    _fingerAt = point;
    _fingerDownFor = 0;
}

void PlayerStandIn::Release() {
    // Lifts at the point where the finger went down, even if the button has moved since.
    _input.InjectPointer(false, _fingerAt);
    _fingerDown = false;
    // A button still there after its press is looked at afresh before another press.
    _watched = Target::Count;
}

void PlayerStandIn::OnLateUpdate() {
    const engine::Time& time = GetWorld().GetTime();
    // Runs on even while the finger is down, so holding does not delay the next search for missing
    // pages.
    _sinceResolve += time.UnscaledDeltaTime();
    if (_fingerDown) {
        _fingerDownFor += time.UnscaledDeltaTime();
        if (_fingerDownFor >= _settings.holdSeconds) Release();
        // One finger only: until it is lifted, no button is watched and the random tap gap does
        // not advance. The frame that lifts it does nothing more.
        return;
    }
    // A button in sight ends the frame here, keeping random taps from landing while it is being
    // watched.
    if (_settings.pressButtons && LookForButton(time.UnscaledDeltaTime())) return;
    if (_settings.randomTaps) RandomTap(time.DeltaTime());
}

}  // namespace game
