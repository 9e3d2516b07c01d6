/*
 * Keeps an image's pixels, size and sampling settings, and mirrors them in a GL texture on demand.
 * Setters just mark what is out of date; GpuName does the GL work when it is next called. Pixels
 * of a file-backed texture are decoded by Pixels(), dropped after a successful upload, and decoded
 * again if another upload or caller needs them. The caching members are mutable so that this can
 * happen in const methods.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cassert>
#include <cstring>

#include "engine/render/GraphicsContext.h"
#include "engine/render/Png.h"

namespace engine {

namespace {
// What a texture whose file will not decode shows: loud enough to be noticed on screen.
constexpr Rgba8 kErrorColor{255, 0, 255, 255};
}  // namespace

Texture::Texture(Image pixels, std::string name)
    : Object(std::move(name)),
      _pixels(std::move(pixels)),
      _width(_pixels.width),
      _height(_pixels.height) {
    // The size_t cast comes first so that the product is not computed in int, where a large image
    // could overflow.
    assert(!_pixels.Empty() && _pixels.rgba.size() == size_t(_pixels.width) * _pixels.height * 4);
}

// The object's name is the file name without folder or extension: "ui/coin.png" gives "coin". The
// pixels stay empty, which is what sends Pixels() to the storage.
Texture::Texture(std::shared_ptr<const AssetStorage> storage, std::string file, Vec2i size)
    : Object(std::filesystem::path(file).stem().string()),
      _width(size.x),
      _height(size.y),
      _storage(std::move(storage)),
      _file(std::move(file)) {}

Texture::~Texture() {
    ReleaseGpu();
}

Result<std::unique_ptr<Texture>> Texture::Load(const std::filesystem::path& path) {
    // "art/coin.png" becomes the file "coin.png" in a storage rooted at "art".
    return Load(std::make_shared<FolderStorage>(path.parent_path()), path.filename().string());
}

Result<std::unique_ptr<Texture>> Texture::Load(std::shared_ptr<const AssetStorage> storage,
                                               std::string file) {
    auto bytes = storage->ReadAll(file);
    if (!bytes) return bytes.GetError();
    // ReadAll fetches the whole file, but just the size is kept. Width and height are thus known,
    // and sprites can be cut from the texture, before anything is decoded.
    auto size = PngSize(AsBytes(bytes.Value()), storage->Where(file));
    if (!size) return Result<std::unique_ptr<Texture>>::Fail(size.ErrorMessage());
    return std::unique_ptr<Texture>(new Texture(std::move(storage), std::move(file), size.Value()));
}

const Image& Texture::Pixels() const {
    // Pixels in memory win; without a storage there is nowhere else to get them.
    if (!_pixels.Empty() || !_storage) return _pixels;
    const std::string where = _storage->Where(_file);
    auto bytes = _storage->ReadAll(_file);
    auto decoded =
        bytes ? DecodePng(AsBytes(bytes.Value()), where) : Result<Image>(bytes.GetError());
    // Sprite rects and callers may already rely on the size found at load, so a file whose size
    // has changed since counts as a failure rather than resizing the texture.
    if (decoded && (decoded->width != _width || decoded->height != _height))
        decoded = Result<Image>::Fail(
            fmt::format("{}: changed from {}x{} to {}x{} pixels since it was loaded", where, _width,
                        _height, decoded->width, decoded->height));
    if (decoded) {
        _pixels = std::move(decoded).Value();
    } else {
        // The failure sticks. The filled image keeps later calls from decoding again, and the
        // error text keeps GpuName from dropping that image after the upload. SetPixels clears
        // both.
        _decodeError = decoded.ErrorMessage();
        _pixels = Image(_width, _height, kErrorColor);
    }
    return _pixels;
}

Result<std::unique_ptr<Texture>> Texture::FromPixels(int width, int height,
                                                     std::span<const uint8_t> rgba,
                                                     std::string name) {
    using R = Result<std::unique_ptr<Texture>>;
    if (width <= 0 || height <= 0)
        return R::Fail(fmt::format("texture '{}': size {}x{} is empty", name, width, height));
    // Widened before multiplying: 40000 x 40000 x 4 is 6.4 billion, more than a 32-bit int holds.
    const size_t need = static_cast<size_t>(width) * height * 4;
    if (rgba.size() != need)
        return R::Fail(fmt::format("texture '{}': {}x{} RGBA pixels need {} bytes, got {}", name,
                                   width, height, need, rgba.size()));
    Image image(width, height);
    std::memcpy(image.rgba.data(), rgba.data(), need);
    return std::make_unique<Texture>(std::move(image), std::move(name));
}

void Texture::SetPixels(Image pixels) {
    assert(!pixels.Empty() && pixels.rgba.size() == size_t(pixels.width) * pixels.height * 4);
    _pixels = std::move(pixels);
    _width = _pixels.width;
    _height = _pixels.height;
    // Cutting the tie to the file matters: with _file still set, GpuName would drop the new pixels
    // after uploading them, and Pixels() would bring back the old ones from the storage.
    _storage.reset();
    _file.clear();
    _decodeError.clear();
    _pixelsDirty = true;
}

void Texture::SetFilter(FilterMode filter) {
    if (filter == _filter) return;
    // Trilinear needs mipmaps, which are built with the upload.
    if (filter == FilterMode::Trilinear || _filter == FilterMode::Trilinear) _pixelsDirty = true;
    _filter = filter;
    _settingsDirty = true;
}

void Texture::SetWrap(WrapMode wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    _settingsDirty = true;
}

void Texture::ReleaseGpu() const {
    // Release() decides whether the GL name is to be deleted here; the name is forgotten either
    // way, so it cannot be deleted twice.
    if (_gpu.Release() && _name) glDeleteTextures(1, &_name);
    _name = 0;
}

uint32_t Texture::GpuName(GraphicsContext& context) const {
    // First use, or use in another context: the old texture is given up and a new one made.
    // MakeCurrent is called on this path alone, so for a texture already in `context` the caller
    // must have that context current.
    if (!_gpu.IsIn(context)) {
        ReleaseGpu();
        context.MakeCurrent();
        glGenTextures(1, &_name);
        _gpu.Adopt(context);
        // A new GL texture has neither image nor settings, so both must be sent whatever the flags
        // said.
        _pixelsDirty = _settingsDirty = true;
    }
    // This return binds nothing, while the path below leaves the texture bound, so callers should
    // bind the returned name themselves.
    if (!_pixelsDirty && !_settingsDirty) return _name;
    glBindTexture(GL_TEXTURE_2D, _name);
    if (_pixelsDirty) {
        const Image& pixels = Pixels();
        // Rows are tightly packed. Under an alignment of 8 left set by other code, a row of 3
        // pixels, 12 bytes, would be read as 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.rgba.data());
        if (_filter == FilterMode::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
        // The file keeps them; a second copy in memory is not worth its megabytes.
        if (!_file.empty() && _decodeError.empty()) _pixels = Image();
    }
    const GLint mag = _filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint min = _filter == FilterMode::Point      ? GL_NEAREST
                      : _filter == FilterMode::Bilinear ? GL_LINEAR
                                                        : GL_LINEAR_MIPMAP_LINEAR;
    const GLint wrap = _wrap == WrapMode::Repeat  ? GL_REPEAT
                       : _wrap == WrapMode::Clamp ? GL_CLAMP_TO_EDGE
                                                  : GL_MIRRORED_REPEAT;
    // Needed for a new texture even with default settings: GL's initial minifying filter expects
    // mipmaps, and without them the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    _pixelsDirty = _settingsDirty = false;
    return _name;
}

}  // namespace engine
