#pragma once

namespace engine {

// A simple image shows all of itself; a filled one only the part its fill amount says.
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills grow from Left or Right, vertical ones from Bottom or Top; a radial fill
// starts at the middle of the named edge.
enum class FillOrigin { Left, Right, Bottom, Top };

// Where a method's fills start unless told otherwise.
inline FillOrigin DefaultFillOrigin(FillMethod method) {
    switch (method) {
        case FillMethod::Horizontal:
            return FillOrigin::Left;
        case FillMethod::Vertical:
            return FillOrigin::Bottom;
        case FillMethod::Radial360:
            return FillOrigin::Top;
    }
    return FillOrigin::Left;
}

struct ImageFill {
    FillMethod method = FillMethod::Horizontal;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1;       // 0..1; clamped when drawn
    bool clockwise = true;  // radial only
};

// Whether an origin means anything for a method (a horizontal fill cannot start at the top).
inline bool FillOriginFits(FillMethod method, FillOrigin origin) {
    switch (method) {
        case FillMethod::Horizontal:
            return origin == FillOrigin::Left || origin == FillOrigin::Right;
        case FillMethod::Vertical:
            return origin == FillOrigin::Bottom || origin == FillOrigin::Top;
        case FillMethod::Radial360:
            return true;
    }
    return false;
}

}  // namespace engine
