#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace dravent {

// Per-frame events and a routine runner for code that is not a component. The one instance
// lives on its own object, kept across scene loads, so routines started here run on whatever
// happens to the caller's objects.
class MonoHelpers : public engine::Component {
    ENGINE_COMPONENT(MonoHelpers)
public:
    // The running instance in the current world, made on first use (object "MonoHelpers").
    static MonoHelpers& Instance();
    // The instance if there is one; nullptr otherwise (never makes one).
    static MonoHelpers* Find();

    engine::Event<>& OnUpdate() { return _onUpdate; }
    engine::Event<>& OnLateUpdate() { return _onLateUpdate; }
    engine::Event<>& OnFixedUpdate() { return _onFixedUpdate; }
    engine::Event<>& OnDebugDrawEvent() { return _onDebugDrawEvent; }

    static engine::RoutineHandle StartRoutine(engine::Routine routine);
    static void StopRoutine(engine::RoutineHandle handle);

    // The debug-drawing pass (DebugDrawPass) raises OnDebugDrawEvent through this.
    void RaiseDebugDraw() { _onDebugDrawEvent.Raise(); }

    void OnCreate() override;
    void OnDestroy() override;
    void OnTick() override { _onUpdate.Raise(); }
    void OnLateTick() override { _onLateUpdate.Raise(); }
    void OnPhysicsTick() override { _onFixedUpdate.Raise(); }

private:
    static engine::Ref<MonoHelpers> _instance;

    engine::Event<> _onUpdate;
    engine::Event<> _onLateUpdate;
    engine::Event<> _onFixedUpdate;
    engine::Event<> _onDebugDrawEvent;
};

}  // namespace dravent
