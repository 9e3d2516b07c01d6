#pragma once
#include <optional>

#include "engine/core/Event.h"
#include "framework/scenes/LoadSceneResult.h"
#include "game/contracts/SceneName.h"

namespace dravent {

// Switches the game between its scenes and tells listeners how a switch goes.
class ISceneManager {
public:
    using StartedEvent = engine::Event<game::SceneName>;
    using PercentChangedEvent = engine::Event<float>;
    using EndedEvent = engine::Event<LoadSceneResult, game::SceneName>;

    virtual ~ISceneManager() = default;
    // The active scene's name as a SceneName; absent while a scene of another name is active.
    virtual std::optional<game::SceneName> CurrentScene() const = 0;
    virtual StartedEvent& OnSceneLoadStartedEvent() = 0;
    // The background load's progress, 0..1.
    virtual PercentChangedEvent& OnSceneLoadPercentChangedEvent() = 0;
    virtual EndedEvent& OnSceneLoadEndedEvent() = 0;
    virtual void ChangeScene(game::SceneName sceneName, bool async) = 0;
};

}  // namespace dravent
