#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

namespace game {

// The engine scenes carry exactly these names.
enum class SceneName : int32_t { InitScene = 0, Game = 1 };

}  // namespace game

ENGINE_ENUM(game::SceneName, (InitScene, 0), (Game, 1))
