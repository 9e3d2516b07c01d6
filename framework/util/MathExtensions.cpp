/*
 * Takes fractions of values and wraps a value into a range with them: 7 in 2 to 5 gives 4.
 */
#include "framework/util/MathExtensions.h"

#include <cmath>

namespace dravent {

float MathExtensions::GetFractionalPart(float val) {
    return val - std::trunc(val);
}

float MathExtensions::Cycled(float value, float min, float max) {
    const float range = max - min;
    if (range == 0) return min;  // else a division by zero
    const float t = (value - min) / range;
    return min + range * GetFractionalPart(t);
}

}  // namespace dravent
