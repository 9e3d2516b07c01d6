#pragma once
#include <optional>

#include "engine/math/Math.h"

namespace engine {
class Button;
class UiSystem;
}  // namespace engine

namespace game {

// What a person at the screen can press: a button is pressable when it is live, interactable,
// not faded out by a canvas group, and some part of it inside the screen is the top-most thing
// there (a panel over it hides that part).
struct PressableButton {
    engine::Vec2 point{0};  // where a finger would go: the centre, else another visible spot
    engine::Rect rect;      // the button's rect on screen
};

// Nothing when the button cannot be seen or pressed now.
std::optional<PressableButton> FindPressPoint(engine::UiSystem& ui, engine::Button& button);

}  // namespace game
