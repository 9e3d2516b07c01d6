#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/render/GpuOwner.h"
#include "engine/render/Image.h"

namespace engine {

class GraphicsContext;

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp, Mirror };

// An RGBA8 texture: pixels kept on the CPU, uploaded to the GPU when first drawn after a change.
class Texture : public Object {
public:
    explicit Texture(Image pixels, std::string name = {});
    ~Texture() override;

    static Result<std::unique_ptr<Texture>> Load(const std::filesystem::path& path);
    // `rgba` holds width * height pixels, bottom row first.
    static Result<std::unique_ptr<Texture>> FromPixels(int width, int height,
                                                       std::span<const uint8_t> rgba,
                                                       std::string name = {});

    int Width() const { return _pixels.width; }
    int Height() const { return _pixels.height; }
    const Image& Pixels() const { return _pixels; }
    void SetPixels(Image pixels);

    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter);
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode wrap);

    // The GL texture in `context`, uploading first when the pixels or settings changed.
    uint32_t GpuName(GraphicsContext& context) const;

private:
    void ReleaseGpu() const;

    Image _pixels;
    FilterMode _filter = FilterMode::Bilinear;
    WrapMode _wrap = WrapMode::Repeat;
    // The GPU copy is a cache of the pixels: uploading does not change the texture.
    mutable GpuOwner _gpu;
    mutable uint32_t _name = 0;
    mutable bool _pixelsDirty = true;
    mutable bool _settingsDirty = true;
};

}  // namespace engine
