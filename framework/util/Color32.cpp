#include "framework/util/Color32.h"

#include <cmath>

#include "engine/math/Math.h"

namespace dravent {

namespace {
uint8_t ToByte(float channel) {
    // NaN reads as 0 rather than as whatever the cast would make of it.
    if (!(channel == channel)) return 0;
    return static_cast<uint8_t>(std::lround(engine::Clamp01(channel) * 255.0f));
}
}  // namespace

Color32 Color32::From(const engine::Color& color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

}  // namespace dravent
