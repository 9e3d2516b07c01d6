#pragma once
#include "engine/core/Event.h"

namespace dravent {

class ITimeManager {
public:
    virtual ~ITimeManager() = default;
    // The scale last asked for: the one restored when the pause is lifted.
    virtual float LastTimeScale() const = 0;
    // The engine's current time scale.
    virtual float Timescale() const = 0;
    virtual void SetTimescale(float scale) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetIsPaused(bool paused) = 0;
    virtual engine::Event<bool>& OnPauseEvent() = 0;
    virtual engine::Event<float>& OnTimescaleChangedEvent() = 0;
};

}  // namespace dravent
