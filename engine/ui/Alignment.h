#pragma once

namespace engine {

// Where content sits in a box: a row (upper, middle, lower) and a column (left, center, right).
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 for left, 0.5 for center, 1 for right.
inline float AlignmentX(Alignment a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 1 for upper, 0.5 for middle, 0 for lower (y up).
inline float AlignmentY(Alignment a) {
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace engine
