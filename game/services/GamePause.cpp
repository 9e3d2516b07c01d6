/*
 * Keeps pause state, sound, the pause panel and the stored preferences in step with the time
 * service and the app's lifecycle events. Pause() and Resume() only ask the time service to
 * switch; the state changes in OnTimePaused(), which its event reaches, so requests made elsewhere
 * take the same path. Sound has two separate reasons to be silent, a paused game and an app that
 * is away outside play, and plays again only when neither holds. OnCreate() subscribes to both
 * sources and OnDestroy() must undo that, since the listeners capture this component.
 */
#include "game/services/GamePause.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "framework/time/TimeManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameTrace.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/PausePanel.h"
#include "game/services/GameAudio.h"
#include "game/services/GameOptions.h"

namespace game {

namespace {

engine::Ref<GamePause> gInstance;

// Null means the event does not take the player away. The text doubles as the reason written to
// the trace.
const char* AwayReason(engine::AppLifecycleEvent event) {
    using E = engine::AppLifecycleEvent;
    switch (event) {
        case E::FocusLost:
            return "focus_lost";
        case E::Minimized:
            return "minimized";
        case E::WillEnterBackground:
        case E::DidEnterBackground:
            return "background";
        default:
            return nullptr;
    }
}

bool IsReturn(engine::AppLifecycleEvent event) {
    using E = engine::AppLifecycleEvent;
    return event == E::FocusGained || event == E::Restored || event == E::DidEnterForeground;
}

// The background events are also in AwayReason(), so they both write the store and stop the game
// or its sound; terminating and low memory only write the store.
const char* FlushReason(engine::AppLifecycleEvent event) {
    using E = engine::AppLifecycleEvent;
    switch (event) {
        case E::WillEnterBackground:
        case E::DidEnterBackground:
            return "background";
        case E::Terminating:
            return "terminating";
        case E::LowMemory:
            return "low_memory";
        default:
            return nullptr;
    }
}

bool InPlay() {
    const GameManager* game = GameManager::Instance();
    return game && game->CurrentGameState() == Enums::GameStateType::Gameplay;
}

}  // namespace

GamePause* GamePause::Instance() {
    return gInstance.Get();
}

void GamePause::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_pausePanel", _pausePanel);
}

void GamePause::OnCreate() {
    gInstance = this;
    if (const auto* app = GetWorld().FindModule<engine::Application>())
        _openPanel = GameOptions::Of(*app).openPanel;
    if (auto* lifecycle = GetWorld().FindModule<engine::AppLifecycle>())
        _lifecycleListener = lifecycle->OnLifecycleEvent().Add(
            [this](engine::AppLifecycleEvent event) { OnLifecycleEvent(event); });
    if (dravent::ITimeManager* time = dravent::TimeManager::Instance()) {
        _pauseListener = time->OnPauseEvent().Add([this](bool paused) { OnTimePaused(paused); });
        // Remembers that an id was really handed out, so OnDestroy() does not remove a listener
        // from a time service that appeared only later.
        _listeningToTime = true;
    } else {
        GetWorld().Log().Warning("GamePause: no time service; the game cannot be paused");
    }
}

void GamePause::OnDestroy() {
    // Both outlive the game scene.
    if (auto* lifecycle = GetWorld().FindModule<engine::AppLifecycle>())
        lifecycle->OnLifecycleEvent().Remove(_lifecycleListener);
    if (dravent::ITimeManager* time = dravent::TimeManager::Instance(); time && _listeningToTime)
        time->OnPauseEvent().Remove(_pauseListener);
    _listeningToTime = false;
    // If another GamePause has taken the slot since, its registration must survive this one's end.
    if (gInstance.Get() == this) gInstance = nullptr;
}

// Serves the requested panel once, then clears the request so that later ticks return at once.
void GamePause::OnTick() {
    if (_openPanel.empty()) return;
    const GameManager* game = GameManager::Instance();
    if (!game) return;
    const double now = GetWorld().GetTime().UnscaledNow();
    if (_openPanel == "settings" && game->CurrentGameState() == Enums::GameStateType::TapToStart) {
        if (PausePanel* panel = _pausePanel.Get(); panel && panel->SettingsPanel())
            panel->SettingsPanel()->Show();
        // Cleared even when no panel was found: the settings request gets a single try.
        _openPanel.clear();
    } else if (_openPanel == "pause" && InPlay()) {
        // Negative means play has not been seen yet. The mark is not reset when play is left:
        // first seen at 12.3, the pause comes on the first tick in play from 13.3 on. Unscaled
        // time is used, so game speed does not matter.
        if (_playSince < 0) _playSince = now;
        if (now - _playSince < 1.0) return;
        Pause("requested");
        _openPanel.clear();
    }
}

void GamePause::Trace(std::string_view event, std::string_view why) const {
    TraceGameEvent(GetWorld(), event, {{"why", why}});
}

// Leaves `_paused` alone; OnTimePaused() sets it when the time service reports the change. Without
// a time service nothing happens.
void GamePause::Pause(std::string_view why) {
    if (_paused) return;
    dravent::ITimeManager* time = dravent::TimeManager::Instance();
    if (!time) return;
    // Stored before the switch, because OnTimePaused() reads it to name the cause.
    _pendingWhy = why;
    time->SetIsPaused(true);
}

void GamePause::Resume(std::string_view why) {
    if (!_paused) return;
    dravent::ITimeManager* time = dravent::TimeManager::Instance();
    if (!time) return;
    _pendingWhy = why;
    time->SetIsPaused(false);
}

void GamePause::RestartLevel() {
    // Time is set running first, so the level does not restart under a paused clock. Does nothing
    // if the game is not paused.
    Resume("restart");
    GameplayPage::RestartLevel();
}

bool GamePause::SwallowsTap() const {
    // `_resumedFrame` starts at the largest 64-bit value, which no real frame count reaches, so
    // taps before the first resume pass. After a resume in frame 500, taps are swallowed through
    // frame 500 and count again from 501.
    return _paused || _resumedFrame == GetWorld().GetTime().FrameCount();
}

// Every pause and resume of the time service comes here, whoever asked for it: the pause
// button, the panel's resume button, or this service itself.
void GamePause::OnTimePaused(bool paused) {
    // An empty reason means the switch did not come through Pause() or Resume(), so it is put down
    // to the matching button.
    const std::string why =
        _pendingWhy.empty() ? (paused ? "pause_button" : "resume_button") : _pendingWhy;
    // Cleared before the repeat check below, or a reason left from a repeated write would label
    // the next real change.
    _pendingWhy.clear();
    if (paused == _paused) return;  // written again with the value it holds
    _paused = paused;
    // Resuming while the sound is away must not bring it back; SetSoundAway() makes the
    // mirror-image check.
    if (GameAudio* audio = GameAudio::Instance()) audio->SetPaused(paused || _soundAway);
    if (PausePanel* panel = _pausePanel.Get()) {
        if (paused)
            panel->Show();
        else {
            panel->Hide();
            if (SettingsPanel* settings = panel->SettingsPanel()) settings->Hide();
        }
    }
    if (!paused) _resumedFrame = GetWorld().GetTime().FrameCount();
    Trace(paused ? "paused" : "resumed", why);
}

// Acts only on a change, so losing focus and then being minimised traces one "paused", with the
// first reason, and a single return undoes both.
void GamePause::SetSoundAway(bool away, std::string_view why) {
    if (_soundAway == away) return;
    _soundAway = away;
    if (GameAudio* audio = GameAudio::Instance()) audio->SetPaused(away || _paused);
    Trace(away ? "paused" : "resumed", why);
}

// The store is written first, before any pausing. An away event during play goes through Pause(),
// which ignores repeats; outside play it silences the sound, unless the game is already paused and
// therefore silent.
void GamePause::OnLifecycleEvent(engine::AppLifecycleEvent event) {
    if (const char* why = FlushReason(event)) FlushStore(why);
    if (const char* why = AwayReason(event)) {
        // In play the game stops and waits behind the pause panel; elsewhere nothing moves on
        // by itself, so only the sound waits.
        if (InPlay())
            Pause(why);
        else if (!_paused)
            SetSoundAway(true, why);
    } else if (IsReturn(event)) {
        // A paused game stays paused behind its panel until the player resumes it.
        SetSoundAway(false, "returned");
    }
}

void GamePause::FlushStore(std::string_view why) {
    auto* prefs = GetWorld().FindModule<engine::Prefs>();
    if (!prefs) return;
    // A failed write is only logged: the lifecycle handling that follows still has to run.
    if (engine::Result<void> written = prefs->Store().Commit(); !written)
        GetWorld().Log().Warning("GamePause: the store could not be written out (" +
                                 std::string(why) + "): " + written.ErrorMessage());
}

}  // namespace game
