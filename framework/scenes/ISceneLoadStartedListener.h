#pragma once
#include "game/contracts/SceneName.h"

namespace dravent {

// Subscribes its handler to ISceneManager::OnSceneLoadStartedEvent itself.
class ISceneLoadStartedListener {
public:
    virtual ~ISceneLoadStartedListener() = default;
    virtual void OnSceneLoadStartedHandler(game::SceneName sceneName) = 0;
};

}  // namespace dravent
