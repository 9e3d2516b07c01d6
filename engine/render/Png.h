#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Math.h"
#include "engine/render/Image.h"

namespace engine {

// The largest image a file may hold: a texture side the GPU may lack, or 64 MB decoded, is
// refused from the header before any pixel is allocated.
struct PngLimits {
    uint64_t side = 8192;
    uint64_t pixels = 4096u * 4096u;
};
inline constexpr PngLimits kPngLimits{};

// PNG bytes of an image (RGBA, 8 bits per channel); the image's top row is written first.
Result<std::vector<uint8_t>> EncodePng(const Image& image);
Result<std::vector<uint8_t>> EncodePng(std::span<const uint8_t> rgba, int width, int height);
// Any PNG, converted to RGBA8 with row 0 at the bottom. `source` names the bytes in messages.
Result<Image> DecodePng(std::span<const uint8_t> bytes, std::string_view source);
Result<Image> ReadPng(const std::filesystem::path& path);
// Width and height from the file's header alone, without decoding its pixels.
Result<Vec2i> ReadPngSize(const std::filesystem::path& path);
Result<Vec2i> PngSize(std::span<const uint8_t> bytes, std::string_view source);
// The bytes of a file read whole, for the decoders.
inline std::span<const uint8_t> AsBytes(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}
// Replaces the file whole: written beside it first, then renamed over it.
Result<void> WritePng(const std::filesystem::path& path, const Image& image);

}  // namespace engine
