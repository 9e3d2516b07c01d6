#pragma once
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}

namespace game {

// A panel grows in from nothing, or shrinks away and is then switched off, on real time: panels
// open and close whatever the game's time scale is.
engine::Tween GrowPanelIn(engine::SceneObject& panel, float seconds);
engine::Tween ShrinkPanelAway(engine::SceneObject& panel, float seconds);

}  // namespace game
