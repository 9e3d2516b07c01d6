/*
 * Passes a component's requests on to its owning object and, through it, to the world, which runs
 * routines and tracks which components are live.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::GetTransform() const {
    return _owner->GetTransform();
}

World& Component::GetWorld() const {
    return _owner->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before the owner is awake only the flag changes; the world is not told.
    if (_owner && _owner->Awake())
        GetWorld().SetComponentLive(*this, enabled && _owner->ActiveInHierarchy());
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // As for any engine: an inactive component cannot start routines.
    if (!_live) return {};
    return GetWorld().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    // With no owner or no world there is nothing to stop, so the call does nothing.
    if (World* world = _owner ? _owner->FindWorld() : nullptr) world->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (World* world = _owner ? _owner->FindWorld() : nullptr)
        world->Routines().StopAllOwnedBy(this);
}

}  // namespace engine
