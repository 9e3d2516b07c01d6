/*
 * Finds or makes the one shared helper component and runs routines on it. StartRoutine goes
 * through Instance, which makes the helper when there is none; StopRoutine goes through Find, so
 * that stopping a routine does not create a helper.
 */
#include "framework/util/MonoHelpers.h"

#include <cassert>

#include "engine/core/World.h"

namespace dravent {

engine::Ref<MonoHelpers> MonoHelpers::_instance;

MonoHelpers* MonoHelpers::Find() {
    return _instance.Get();
}

MonoHelpers& MonoHelpers::Instance() {
    if (MonoHelpers* running = _instance.Get()) return *running;
    engine::World* world = engine::World::Current();
    assert(world && "MonoHelpers needs a running world");
    engine::SceneObject& object = world->CreateObject("MonoHelpers");
    world->KeepAcrossScenes(object);
    MonoHelpers& helpers = object.AddComponent<MonoHelpers>();
    _instance = &helpers;
    return helpers;
}

void MonoHelpers::OnCreate() {
    // One placed in a scene by hand takes over only when none is running.
    if (!_instance) _instance = this;
}

void MonoHelpers::OnDestroy() {
    // A second helper can be destroyed while the first still runs, so the reference is cleared
    // only when it points at the one leaving.
    if (_instance == this) _instance = nullptr;
}

engine::RoutineHandle MonoHelpers::StartRoutine(engine::Routine routine) {
    MonoHelpers& helpers = Instance();
    return helpers.GetWorld().Routines().Start(std::move(routine), &helpers);
}

void MonoHelpers::StopRoutine(engine::RoutineHandle handle) {
    if (MonoHelpers* helpers = Find()) helpers->GetWorld().Routines().Stop(handle);
}

}  // namespace dravent
