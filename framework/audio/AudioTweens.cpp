/*
 * Gets the tween manager of a given world or of the current one, where only the current world may
 * be missing.
 */
#include "framework/audio/AudioTweens.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace dravent {

engine::TweenManager* CurrentTweens() {
    engine::World* world = engine::World::Current();
    return world ? &TweensOf(*world) : nullptr;
}

engine::TweenManager& TweensOf(engine::World& world) {
    return engine::Tweens::Of(world);
}

}  // namespace dravent
