#pragma once

namespace dravent {

// Subscribes its handler to ISceneManager::OnSceneLoadPercentChangedEvent itself.
class ISceneLoadPercentChangedListener {
public:
    virtual ~ISceneLoadPercentChangedListener() = default;
    virtual void OnSceneLoadPercentChangedHandler(float percent) = 0;
};

}  // namespace dravent
