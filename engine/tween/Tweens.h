#pragma once
#include "engine/core/WorldModule.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class World;

// The world's tweens: runs the normal tweens after the frame ticks and routines, and the late
// ones after the late ticks, on the world's scaled and unscaled frame time. Bad tween arguments
// go to the world's log as warnings.
class Tweens : public WorldModule {
public:
    // Before the modules that read what tweens move (the virtual camera, UI, rendering).
    static constexpr int kOrder = 100;

    explicit Tweens(World& world);

    int Order() const override { return kOrder; }
    void OnUpdate() override;
    void OnLateUpdate() override;

    TweenManager& Manager() { return _manager; }
    // The world's manager, made on first use.
    static TweenManager& Of(World& world);

private:
    TweenManager _manager;
};

}  // namespace engine
