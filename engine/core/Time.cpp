#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    ++_frameCount;
    _unscaledDeltaTime = std::clamp(unscaledDelta, 0.0f, kMaximumDelta);
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _unscaledTime += _unscaledDeltaTime;
    _time += _deltaTime;
}

bool Time::NextFixedStep() {
    // A small tolerance keeps float rounding from dropping a step that is due exactly now.
    if (_fixedTime + _fixedDeltaTime > _time + 1e-6) {
        _inFixedStep = false;
        return false;
    }
    _fixedTime += _fixedDeltaTime;
    _inFixedStep = true;
    return true;
}

}  // namespace engine
