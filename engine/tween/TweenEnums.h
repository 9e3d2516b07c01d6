#pragma once
#include <cstdint>

namespace engine {

// What a tween does at the end of each pass when it has more than one.
enum class LoopType : uint8_t {
    Restart,      // every pass runs from the start value again
    Yoyo,         // every other pass runs backwards
    Incremental,  // every pass starts where the last one ended and adds the same change
};

// The frame phase a tween runs in.
enum class UpdateType : uint8_t {
    Normal,  // after the frame ticks and routines
    Late,    // after the late ticks
};
inline constexpr int kUpdateTypeCount = 2;

// How a rotation tween to Euler angles gets there.
enum class RotateMode : uint8_t {
    Shortest,  // each axis turns the short way, at most 180 degrees
    Literal,   // each axis turns by the plain difference of the angles, which may exceed 180
};

}  // namespace engine
