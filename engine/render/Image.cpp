/*
 * Fills, reads and writes single pixels in a packed buffer of four bytes per pixel, stored row
 * after row.
 */
#include "engine/render/Image.h"

#include <cassert>
#include <cstddef>

namespace engine {

Image::Image(int w, int h, Rgba8 fill) : width(w), height(h) {
    assert(w >= 0 && h >= 0);
    rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

Rgba8 Image::Pixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The cast makes the
    // product size_t, so large images do not overflow int.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Rgba8 value) {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
}

}  // namespace engine
