#pragma once

namespace engine {
class TweenManager;
class World;
}  // namespace engine

namespace dravent {

// The running world's tweens, for layers that are not handed a world; nullptr when no world
// runs.
engine::TweenManager* CurrentTweens();
engine::TweenManager& TweensOf(engine::World& world);

}  // namespace dravent
