#pragma once

namespace dravent {

class MathExtensions {
public:
    // val minus val truncated toward zero: -1.25 gives -0.25.
    static float GetFractionalPart(float val);
    // Wraps values from min upward into [min, max); values below min are left as they are.
    // An empty range (max == min) gives min.
    static float Cycled(float value, float min, float max);
};

}  // namespace dravent
