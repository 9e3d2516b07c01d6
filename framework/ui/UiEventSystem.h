#pragma once
#include "engine/core/Component.h"

namespace engine {
class EventSystem;
}

namespace dravent {

// The scene-object face of the engine's pointer routing for UI: where it is in a scene, the
// world routes the pointer to UI controls (the engine's EventSystem module, installed here if
// the program has not).
class UiEventSystem : public engine::Component {
    ENGINE_COMPONENT(UiEventSystem)
public:
    void OnCreate() override;
    engine::EventSystem* System() const;
};

}  // namespace dravent
