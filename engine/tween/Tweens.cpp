/*
 * Drives one tween manager from the world's normal and late updates.
 */
#include "engine/tween/Tweens.h"

#include <string>

#include "engine/core/World.h"

namespace engine {

Tweens::Tweens(World& world) : WorldModule(world) {
    // The sink captures the world by reference, so the world must outlive every warning.
    _manager.SetWarningSink(
        [&world](std::string_view message) { world.Log().Warning(std::string(message)); });
}

void Tweens::OnUpdate() {
    const Time& time = GetWorld().GetTime();
    // Both deltas go in because scaled or unscaled time is chosen per tween.
    _manager.Update(UpdateType::Normal, time.DeltaTime(), time.UnscaledDeltaTime());
}

void Tweens::OnLateUpdate() {
    const Time& time = GetWorld().GetTime();
    _manager.Update(UpdateType::Late, time.DeltaTime(), time.UnscaledDeltaTime());
}

TweenManager& Tweens::Of(World& world) {
    return world.Module<Tweens>().Manager();
}

}  // namespace engine
