#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

namespace game {

// The scenery themes. Backgrounds take turns by list position; this only names them.
enum class BackgroundType : int32_t {
    Forest = 0,
    Beach = 1,
    City = 2,
    Jungle = 3,
    Hills = 4,
    Space = 5,
    Canyon = 6
};

}  // namespace game

ENGINE_ENUM(game::BackgroundType, (Forest, 0), (Beach, 1), (City, 2), (Jungle, 3), (Hills, 4),
            (Space, 5), (Canyon, 6))
