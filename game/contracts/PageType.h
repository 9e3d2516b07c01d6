#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

namespace game {

// The game's pages; the framework's page switcher only compares them.
enum class PageType : int32_t { Gameplay = 0, Win = 1, Lose = 2, TapToStart = 3 };

}  // namespace game

ENGINE_ENUM(game::PageType, (Gameplay, 0), (Win, 1), (Lose, 2), (TapToStart, 3))
