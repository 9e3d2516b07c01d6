#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

namespace game {

// The game's own names for where a rewarded ad is offered.
enum class CustomAdPlacement : int32_t { none = 0 };

}  // namespace game

ENGINE_ENUM(game::CustomAdPlacement, (none, 0))
