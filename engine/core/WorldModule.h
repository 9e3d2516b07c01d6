#pragma once

namespace engine {

class World;

// An engine service that takes part in the frame (physics, tweens, rendering, input...). Within
// one phase, modules run in ascending Order().
class WorldModule {
public:
    explicit WorldModule(World& world) : _world(world) {}
    virtual ~WorldModule() = default;
    WorldModule(const WorldModule&) = delete;
    WorldModule& operator=(const WorldModule&) = delete;

    virtual int Order() const { return 0; }

    virtual void OnInput() {}                  // step 2: sample devices, route the pointer
    virtual void OnFixedStep(float /*dt*/) {}  // step 3, after the components' physics ticks
    virtual void OnUpdate() {}                 // step 6: after ticks and routines
    virtual void OnLateUpdate() {}             // step 7: after the late ticks
    virtual void OnRender() {}                 // step 8
    virtual void OnEndOfFrame() {}             // step 10, after deferred destroys

    World& GetWorld() const { return _world; }

private:
    World& _world;
};

}  // namespace engine
