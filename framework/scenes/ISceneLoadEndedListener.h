/*
 * Callback contract for the end of a scene change, giving a listener the result and the scene name
 * the event was raised with.
 */
#pragma once
#include "framework/scenes/LoadSceneResult.h"
#include "game/contracts/SceneName.h"

namespace dravent {

// Subscribes its handler to ISceneManager::OnSceneLoadEndedEvent itself.
class ISceneLoadEndedListener {
public:
    virtual ~ISceneLoadEndedListener() = default;
    virtual void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult,
                                         game::SceneName sceneName) = 0;
};

}  // namespace dravent
