/*
 * Paints a white disc into an image, with the shape held entirely in the alpha channel.
 */
#include "engine/render/Textures.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

Image MakeSoftCircle(int size, float hardness) {
    assert(size > 0);
    // Stopping at 0.99 keeps the divisor 1 - hardness above zero.
    hardness = std::clamp(hardness, 0.0f, 0.99f);
    Image image(size, size);
    const float centre = 0.5f * static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from pixel centres, with 1 at the rim: for size 4, x = 0 gives (0.5 - 2) /
            // 2 = -0.75.
            const float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
            const float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
            const float r = std::sqrt(dx * dx + dy * dy);
            // With hardness 0.3, r = 0.3 gives 1, r = 0.65 gives 0.5, and from r = 1 outwards,
            // corners included, it is 0.
            float t = std::clamp((1 - r) / (1 - hardness), 0.0f, 1.0f);
            t = t * t * (3 - 2 * t);  // smoothstep: no visible ring at the edge
            image.SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(t * 255))});
        }
    return image;
}

}  // namespace engine
