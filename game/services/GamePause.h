#pragma once
#include <string>
#include <string_view>

#include "engine/app/AppLifecycle.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/screens/PausePanel.h"

namespace game {

// Puts the game down and picks it up. A pause goes through the time service (game time and the
// tweens on it stop, UI tweens on real time go on), pauses the effects and the music and shows
// the pause panel; the pause button, the panel's resume button and the system all act on the
// time service, and this follows it. The game pauses by itself when the window loses focus or
// is minimised or the app goes to the background; outside play only the sound waits. Going to
// the background, being ended by the system or running short of memory writes the store out at
// once. A full-screen ad keeps its own freeze: neither undoes the other.
class GamePause : public engine::Component {
    ENGINE_COMPONENT(GamePause)
public:
    static GamePause* Instance();

    void Reflect(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;
    void OnDestroy() override;

    // `why` goes to the trace ("paused" / "resumed").
    void Pause(std::string_view why);
    void Resume(std::string_view why);
    void RestartLevel();
    bool IsPaused() const { return _paused; }
    // A tap that lands while paused, or the one that resumed, throws no block.
    bool SwallowsTap() const;

    void OnLifecycleEvent(engine::AppLifecycleEvent event);
    PausePanel* Panel() const { return _pausePanel.Get(); }

private:
    void OnTimePaused(bool paused);
    void FlushStore(std::string_view why);
    void Trace(std::string_view event, std::string_view why) const;
    void SetSoundAway(bool away, std::string_view why);

    engine::Ref<PausePanel> _pausePanel;

    bool _paused = false;
    bool _soundAway = false;  // outside play: the sound waits while the app is away
    std::string _pendingWhy;
    uint64_t _resumedFrame = ~uint64_t(0);
    engine::Event<engine::AppLifecycleEvent>::Id _lifecycleListener = 0;
    engine::Event<bool>::Id _pauseListener = 0;
    bool _listeningToTime = false;
    std::string _openPanel;  // --open-panel, until it has been opened
    double _playSince = -1;  // real seconds at which play was first seen
};

}  // namespace game
