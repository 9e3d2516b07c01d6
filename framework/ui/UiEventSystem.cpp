/*
 * Makes sure on creation that the world has the pointer-routing module; System() looks it up
 * afresh on each call.
 */
#include "framework/ui/UiEventSystem.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace dravent {

void UiEventSystem::OnCreate() {
    GetWorld().Module<engine::EventSystem>();
}

engine::EventSystem* UiEventSystem::System() const {
    return GetWorld().FindModule<engine::EventSystem>();
}

}  // namespace dravent
