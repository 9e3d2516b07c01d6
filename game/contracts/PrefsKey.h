#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

namespace game {

// Persisted values. A member's name is its stored key and says which store keeps it ("_d_":
// the plain one) and the value's type.
enum class PrefsKey : int32_t {
    MasterVolume_d_float = 0,
    MusicVolume_d_float = 1,
    VolumeSound_d_float = 2,
    VolumeMusic_d_float = 3,
    Level_d_int = 4,
    BackgroundIndex_d_int = 5,
    CounterForChaneBackground_d_int = 6,
    // 1 when the game may vibrate, 0 when the player switched it off; absent reads as 1.
    Vibration_d_int = 7,
};

}  // namespace game

ENGINE_ENUM(game::PrefsKey, (MasterVolume_d_float, 0), (MusicVolume_d_float, 1),
            (VolumeSound_d_float, 2), (VolumeMusic_d_float, 3), (Level_d_int, 4),
            (BackgroundIndex_d_int, 5), (CounterForChaneBackground_d_int, 6), (Vibration_d_int, 7))
