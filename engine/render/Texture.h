#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/math/Math.h"
#include "engine/render/GpuOwner.h"
#include "engine/render/Image.h"
#include "engine/serial/AssetStorage.h"

namespace engine {

class GraphicsContext;

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp, Mirror };

// An RGBA8 texture, uploaded to the GPU when first drawn after a change. Pixels given in memory
// stay there; a texture loaded from a file reads only the file's header at first and decodes
// the pixels when they are first needed (a run without a screen never needs them), and lets
// them go once they are on the GPU: the file still holds them.
class Texture : public Object {
public:
    explicit Texture(Image pixels, std::string name = {});
    ~Texture() override;

    // Fails on a missing file or one that is no PNG. A file whose pixels then fail to decode
    // gives the error colour at the file's size, and says why in DecodeError().
    static Result<std::unique_ptr<Texture>> Load(const std::filesystem::path& path);
    // `file` of an asset storage, which the texture keeps to decode from.
    static Result<std::unique_ptr<Texture>> Load(std::shared_ptr<const AssetStorage> storage,
                                                 std::string file);
    // `rgba` holds width * height pixels, bottom row first.
    static Result<std::unique_ptr<Texture>> FromPixels(int width, int height,
                                                       std::span<const uint8_t> rgba,
                                                       std::string name = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    const Image& Pixels() const;
    void SetPixels(Image pixels);
    // Why the file's pixels could not be decoded; empty while nothing went wrong.
    const std::string& DecodeError() const { return _decodeError; }
    // Whether the pixels are in memory now (for tests and memory reports).
    bool PixelsInMemory() const { return !_pixels.Empty(); }

    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter);
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode wrap);

    // The GL texture in `context`, uploading first when the pixels or settings changed.
    uint32_t GpuName(GraphicsContext& context) const;

private:
    Texture(std::shared_ptr<const AssetStorage> storage, std::string file, Vec2i size);
    void ReleaseGpu() const;

    mutable Image _pixels;
    int _width = 0, _height = 0;
    // Where the pixels come from when not in memory.
    std::shared_ptr<const AssetStorage> _storage;
    std::string _file;
    mutable std::string _decodeError;
    FilterMode _filter = FilterMode::Bilinear;
    WrapMode _wrap = WrapMode::Repeat;
    // The GPU copy is a cache of the pixels: uploading does not change the texture.
    mutable GpuOwner _gpu;
    mutable uint32_t _name = 0;
    mutable bool _pixelsDirty = true;
    mutable bool _settingsDirty = true;
};

}  // namespace engine
