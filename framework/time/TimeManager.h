#pragma once
#include "engine/core/Component.h"
#include "framework/time/ITimeManager.h"

namespace dravent {

// The one place that changes the speed of game time and pauses it, on the engine's time scale.
// While paused the engine's scale stays 0 and scale writes are remembered for the resume.
// Code that sets the engine's scale directly goes unseen. The first one made stays in charge; a
// second destroys its own object at the end of the frame.
class TimeManager : public engine::Component, public ITimeManager {
    ENGINE_COMPONENT(TimeManager)
public:
    static ITimeManager* Instance() { return _instance; }

    float LastTimeScale() const override { return _lastTimeScale; }
    float Timescale() const override;
    // A scale that is negative or not a number is refused (logged) and changes nothing.
    void SetTimescale(float scale) override;
    bool IsPaused() const override { return _isPaused; }
    // Every write applies and notifies, also of the state already held.
    void SetIsPaused(bool paused) override;
    engine::Event<bool>& OnPauseEvent() override { return _onPauseEvent; }
    engine::Event<float>& OnTimescaleChangedEvent() override { return _onTimescaleChangedEvent; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    static TimeManager* _instance;

    bool _isPaused = false;
    float _lastTimeScale = 1;
    engine::Event<bool> _onPauseEvent;
    engine::Event<float> _onTimescaleChangedEvent;
};

}  // namespace dravent
