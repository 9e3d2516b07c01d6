/*
 * Keeps the scale last asked for apart from the scale the engine runs at, which a pause holds at
 * 0. SetTimescale and SetIsPaused both update the state before raising their event, so listeners
 * already read the new values.
 */
#include "framework/time/TimeManager.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/World.h"
#include "framework/log/Log.h"
#include "framework/util/ServiceInstance.h"

namespace dravent {

TimeManager* TimeManager::_instance = nullptr;

void TimeManager::OnCreate() {
    if (!ServiceInstance::Claim(_instance, *this)) return;
    const float scale = GetWorld().GetTime().TimeScale();
    _lastTimeScale = scale;
    // A scale of 0 found at creation counts as a pause already in force.
    _isPaused = scale == 0;
}

void TimeManager::OnDestroy() {
    ServiceInstance::Release(_instance, *this);
}

float TimeManager::Timescale() const {
    return GetWorld().GetTime().TimeScale();
}

void TimeManager::SetTimescale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Error(
            fmt::format("TimeManager: time scale {} refused; it must be a number >= 0", scale));
        return;
    }
    // During a pause SetTimescale(2) leaves the engine at 0 and only stores 2; SetIsPaused(false)
    // then applies it.
    if (!_isPaused) GetWorld().GetTime().SetTimeScale(scale);
    _lastTimeScale = scale;
    _onTimescaleChangedEvent.Raise(scale);
}

void TimeManager::SetIsPaused(bool paused) {
    _isPaused = paused;
    GetWorld().GetTime().SetTimeScale(paused ? 0 : _lastTimeScale);
    _onPauseEvent.Raise(paused);
}

}  // namespace dravent
