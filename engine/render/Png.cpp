/*
 * Converts between PNG bytes and RGBA images with the bottom row first, using libpng's simplified
 * API. Decoding goes in two steps, header then pixels, with the size check between them, so an
 * oversized claim is refused before the image is allocated. The file functions are wrappers that
 * read or write the bytes and add the path to messages. Each png_image is zeroed and given its
 * version before use, which libpng requires.
 */
#include "engine/render/Png.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/serial/AssetStorage.h"

namespace engine {

namespace {

// libpng's simplified API reads and writes rows top first; a negative stride walks our
// bottom-up rows from the end.
png_int_32 BottomUpStride(int width) {
    // The stride counts 8-bit components, not pixels: an image 100 wide gives -400.
    return -static_cast<png_int_32>(width) * 4;
}

std::string ImageError(const png_image& image) {
    return image.message[0] ? std::string(image.message) : std::string("unknown error");
}

// A header may claim any size; the pixels are allocated only for one that fits.
Result<void> CheckPngSize(uint64_t width, uint64_t height, std::string_view source) {
    // The side test comes before the product, so width * height cannot overflow. 8192x2048 is
    // exactly the pixel limit and passes; 8192x8192 passes the side test but needs 256 MB against
    // the 64 allowed.
    if (width == 0 || height == 0)
        return Result<void>::Fail(fmt::format("{}: the PNG has no pixels", source));
    if (width > kPngLimits.side || height > kPngLimits.side)
        return Result<void>::Fail(fmt::format("{}: a PNG of {}x{} pixels is larger than {} a side",
                                              source, width, height, kPngLimits.side));
    if (width * height > kPngLimits.pixels)
        return Result<void>::Fail(fmt::format(
            "{}: a PNG of {}x{} pixels needs {} MB decoded, more than the {} MB allowed", source,
            width, height, width * height * 4 >> 20, kPngLimits.pixels * 4 >> 20));
    return {};
}

}  // namespace

Result<std::vector<uint8_t>> EncodePng(std::span<const uint8_t> rgba, int width, int height) {
    using R = Result<std::vector<uint8_t>>;
    if (width <= 0 || height <= 0)
        return R::Fail(fmt::format("cannot encode a PNG of {}x{} pixels", width, height));
    // Widened to size_t before multiplying, since the byte count of a large image can exceed an
    // int. libpng gets only a pointer, so this test is what keeps it from reading past the span.
    if (rgba.size() != static_cast<size_t>(width) * height * 4)
        return R::Fail(fmt::format("cannot encode a PNG: {}x{} RGBA pixels need {} bytes, got {}",
                                   width, height, static_cast<size_t>(width) * height * 4,
                                   rgba.size()));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const png_int_32 stride = BottomUpStride(width);
    // Passed by name without an ampersand because this is a macro; it runs the encoder without
    // storing anything, just to learn the size.
    if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), stride, nullptr))
        return R::Fail("cannot encode a PNG: " + ImageError(image));
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), stride, nullptr))
        return R::Fail("cannot encode a PNG: " + ImageError(image));
    // The write sets `size` to the bytes it really produced.
    bytes.resize(size);
    return bytes;
}

Result<std::vector<uint8_t>> EncodePng(const Image& image) {
    return EncodePng(image.rgba, image.width, image.height);
}

Result<Image> DecodePng(std::span<const uint8_t> bytes, std::string_view source) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Result<Image>::Fail(
            fmt::format("{}: not a readable PNG ({})", source, ImageError(image)));
    if (auto fits = CheckPngSize(image.width, image.height, source); !fits) {
        // A successful begin_read holds memory until the read is finished or freed, so leaving
        // early has to free it.
        png_image_free(&image);
        return fits.GetError();
    }
    // Set after begin_read, which fills in the file's own format; overwriting it asks libpng to
    // convert palette, grey or 16-bit pixels to RGBA8.
    image.format = PNG_FORMAT_RGBA;
    Image out(static_cast<int>(image.width), static_cast<int>(image.height));
    const bool ok = png_image_finish_read(&image, nullptr, out.rgba.data(),
                                          BottomUpStride(out.width), nullptr) != 0;
    if (!ok) {
        const std::string why = ImageError(image);
        png_image_free(&image);
        return Result<Image>::Fail(fmt::format("{}: corrupt PNG ({})", source, why));
    }
    return out;
}

Result<Image> ReadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Result<Image>::Fail(
            fmt::format("cannot open PNG file {}: {}", path, std::strerror(errno)));
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal and does not set bad(); a read error does.
    if (in.bad()) return Result<Image>::Fail(fmt::format("cannot read PNG file {}", path));
    return DecodePng(bytes, path.string());
}

Result<Vec2i> ReadPngSize(const std::filesystem::path& path) {
    // The whole file is read into memory, though only its header is then parsed.
    auto bytes = FolderStorage(path.parent_path()).ReadAll(path.filename().string());
    if (!bytes) return Result<Vec2i>::Fail("cannot open PNG file " + bytes.ErrorMessage());
    return PngSize(AsBytes(bytes.Value()), path.string());
}

Result<Vec2i> PngSize(std::span<const uint8_t> bytes, std::string_view source) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Result<Vec2i>::Fail(
            fmt::format("{}: not a readable PNG ({})", source, ImageError(image)));
    const uint64_t width = image.width, height = image.height;
    // Freed before the check so that both ways out have released libpng's memory.
    png_image_free(&image);
    if (auto fits = CheckPngSize(width, height, source); !fits) return fits.GetError();
    // The casts cannot overflow: the check has capped both sides at 8192.
    return Vec2i(static_cast<int>(width), static_cast<int>(height));
}

// Encodes before touching the disk, so an image that cannot be encoded leaves no partial file.
Result<void> WritePng(const std::filesystem::path& path, const Image& image) {
    auto bytes = EncodePng(image);
    if (!bytes) return Result<void>::Fail(fmt::format("{}: {}", path, bytes.ErrorMessage()));
    std::filesystem::path temp = path;
    // "shot.png" is written as "shot.png.partial" in the same folder, which keeps the rename
    // within one file system.
    temp += ".partial";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return Result<void>::Fail(
                fmt::format("cannot write PNG file {}: {}", path, std::strerror(errno)));
        out.write(reinterpret_cast<const char*>(bytes->data()),
                  static_cast<std::streamsize>(bytes->size()));
        // Flushing brings out write errors still hidden in the buffer, before the old file is
        // replaced. The error_code overload keeps a failed clean-up from throwing.
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return Result<void>::Fail(fmt::format("cannot write PNG file {}: disk full?", path));
        }
    }
    // The block above has ended, so the stream is closed; some platforms refuse to rename an open
    // file.
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        // Copied first, because the remove below reuses `error` and would overwrite the reason.
        std::string why = error.message();
        std::filesystem::remove(temp, error);
        return Result<void>::Fail(fmt::format("cannot replace PNG file {}: {}", path, why));
    }
    return {};
}

}  // namespace engine
