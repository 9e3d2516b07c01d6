#pragma once
#include <cstdint>
#include <vector>

namespace engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};

// RGBA8 pixels. Row 0 is the bottom row, as GL and the engine's screen pixels count (y up);
// PNG files store the top row first, and the PNG functions flip.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h, Rgba8 fill = {0, 0, 0, 0});

    bool Empty() const { return width == 0 || height == 0; }
    Rgba8 Pixel(int x, int y) const;  // x, y inside the image
    void SetPixel(int x, int y, Rgba8 value);
};

}  // namespace engine
