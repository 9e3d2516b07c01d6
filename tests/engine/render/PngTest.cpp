/*
 * Checks PNG encoding, decoding and file access, and the textures loaded through them. Images keep
 * row 0 at the bottom while PNG stores the top row first, so one test reads the bytes with libpng
 * directly. The failure tests require messages that name the file and the problem. Oversized
 * images are simulated by rewriting the header of a tiny PNG, which lets the size limits be tested
 * without large files. Tests that write files share TempDir and remove the directory themselves at
 * the end.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/render/Png.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Red follows x, green follows y and alpha falls with x, so swapped rows, columns or channels
// change the result. The casts wrap: at x = 7 red is 280 - 256 = 24.
Image Gradient(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y,
                           {uint8_t(x * 40), uint8_t(y * 60), uint8_t(x + y), uint8_t(255 - x)});
    return image;
}

// Works only inside a running test, because current_test_info() is null elsewhere. Repeated calls
// within one test return the same directory, and the caller removes it.
std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("render-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(Png, EncodeDecodeKeepsEveryPixel) {
    // Width and height differ so that swapping them would show.
    const Image image = Gradient(5, 3);
    auto bytes = EncodePng(image);
    ASSERT_TRUE(bytes.Ok()) << bytes.ErrorMessage();
    auto back = DecodePng(bytes.Value(), "memory");
    ASSERT_TRUE(back.Ok()) << back.ErrorMessage();
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->rgba, image.rgba);
}

TEST(Png, FilesStoreTheTopRowFirst) {
    Image image(1, 2);
    image.SetPixel(0, 0, {255, 0, 0, 255});  // bottom
    image.SetPixel(0, 1, {0, 0, 255, 255});  // top
    auto bytes = EncodePng(image);
    ASSERT_TRUE(bytes.Ok());
    png_image raw;
    // libpng's simplified API needs the struct zeroed and its version set before reading begins.
    std::memset(&raw, 0, sizeof raw);
    raw.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&raw, bytes->data(), bytes->size()));
    // Set after the begin call, which fills in the format from the file; finish_read then converts
    // to four bytes a pixel.
    raw.format = PNG_FORMAT_RGBA;
    uint8_t rows[8];
    // The stride of 4 is one RGBA pixel per row, and being positive it delivers the top row first.
    // So rows[2] is the top pixel's blue and rows[4] the bottom pixel's red. Going through
    // DecodePng instead would hide a row flip missing from both directions.
    ASSERT_TRUE(png_image_finish_read(&raw, nullptr, rows, 4, nullptr));
    EXPECT_EQ(rows[2], 255) << "first row in the file is the top (blue) one";
    EXPECT_EQ(rows[4], 255) << "then the bottom (red) one";
}

TEST(Png, WriteThenReadAFileReplacingTheOldOne) {
    const auto path = TempDir() / "icon.png";
    ASSERT_TRUE(WritePng(path, Gradient(2, 2)).Ok());
    ASSERT_TRUE(WritePng(path, Gradient(4, 4)).Ok());
    auto back = ReadPng(path);
    ASSERT_TRUE(back.Ok()) << back.ErrorMessage();
    EXPECT_EQ(back->rgba, Gradient(4, 4).rgba);
    // The temporary name must not outlive a successful write.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".partial"));
    std::filesystem::remove_all(path.parent_path());
}

TEST(Png, FailuresNameTheFileAndTheProblem) {
    const auto dir = TempDir();
    const auto garbage = dir / "garbage.png";
    std::ofstream(garbage) << "not a png at all";
    const auto truncated = dir / "truncated.png";
    {
        auto bytes = EncodePng(Gradient(8, 8));
        ASSERT_TRUE(bytes.Ok());
        // The enclosing block closes the stream, so the half file is on disk before ReadPng opens
        // it.
        std::ofstream out(truncated, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size() / 2));
    }
    struct Case {
        Result<Image> result;
        std::string mentions;
    };
    // The reads run while this array is initialised, so the files must already be written.
    Case cases[] = {
        {ReadPng(dir / "missing.png"), "missing.png"},
        {ReadPng(garbage), "garbage.png"},
        {ReadPng(truncated), "truncated.png"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.result.Ok()) << c.mentions;
        EXPECT_NE(c.result.ErrorMessage().find(c.mentions), std::string::npos)
            << c.result.ErrorMessage();
    }
    auto unwritable = WritePng(dir / "no-such-dir" / "x.png", Gradient(1, 1));
    ASSERT_FALSE(unwritable.Ok());
    EXPECT_NE(unwritable.ErrorMessage().find("x.png"), std::string::npos);
    EXPECT_FALSE(EncodePng(std::vector<uint8_t>(12), 2, 2).Ok()) << "12 bytes are not 2x2 RGBA";
    std::filesystem::remove_all(dir);
}

TEST(TextureLoading, BadFilesAndPixelsGiveMessages) {
    auto missing = Texture::Load("/nonexistent/mark.png");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.ErrorMessage().find("/nonexistent/mark.png"), std::string::npos);
    // 2 * 2 * 4 = 16 bytes are needed, and 15 is one short.
    auto wrong = Texture::FromPixels(2, 2, std::vector<uint8_t>(15), "tile");
    ASSERT_FALSE(wrong.Ok());
    EXPECT_NE(wrong.ErrorMessage().find("texture 'tile': 2x2 RGBA pixels need 16 bytes, got 15"),
              std::string::npos)
        << wrong.ErrorMessage();

    const auto path = TempDir() / "ok.png";
    const auto garbage = path.parent_path() / "garbage.png";
    std::ofstream(garbage) << "not a png at all";
    auto notPng = Texture::Load(garbage);
    ASSERT_FALSE(notPng.Ok()) << "a file that is no PNG fails at once, not when first drawn";
    EXPECT_NE(notPng.ErrorMessage().find("garbage.png"), std::string::npos);
    ASSERT_TRUE(WritePng(path, Gradient(3, 2)).Ok());
    auto loaded = Texture::Load(path);
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    EXPECT_EQ(loaded.Value()->Name(), "ok");
    EXPECT_EQ(loaded.Value()->Pixels().rgba, Gradient(3, 2).rgba);
    std::filesystem::remove_all(path.parent_path());
}

// A 1x1 PNG whose header claims another size (the pixel data stays that of one pixel).
std::vector<uint8_t> ClaimingSize(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = EncodePng(Gradient(1, 1)).Value();
    // A PNG starts with an 8 byte signature, then the header chunk's 4 byte length and 4 byte
    // type, which puts the width at offset 16 and the height at 20. Both are big-endian: 8193
    // becomes 00 00 20 01.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = uint8_t(width >> (24 - 8 * i));
        bytes[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    // The checksum covers the chunk's type and its 13 data bytes, 17 in all from offset 12, and is
    // stored at 29. Without a new one the header would be corrupt, and the refusal could be for
    // that instead of the size.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17));
    for (int i = 0; i < 4; ++i) bytes[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return bytes;
}

TEST(PngLimits, AHeaderClaimingTooManyPixelsIsRefusedBeforeDecoding) {
    struct Case {
        uint32_t width, height;
        const char* says;
    };
    // Two separate limits: 8193x1 is tiny in memory and fails on its side alone, while 8192x8192
    // passes the side limit but needs 8192 * 8192 * 4 bytes = 256 MB.
    const Case cases[] = {
        {100000, 100000, "100000x100000 pixels is larger than 8192 a side"},
        {8193, 1, "larger than 8192 a side"},
        {8192, 8192, "needs 256 MB decoded, more than the 64 MB allowed"},
    };
    const auto dir = TempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const std::vector<uint8_t> bytes = ClaimingSize(c.width, c.height);
        auto decoded = DecodePng(bytes, "textures/Huge.png");
        ASSERT_FALSE(decoded.Ok());
        EXPECT_NE(decoded.ErrorMessage().find("textures/Huge.png: "), std::string::npos);
        EXPECT_NE(decoded.ErrorMessage().find(c.says), std::string::npos)
            << decoded.ErrorMessage();
        const auto file = dir / "Huge.png";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        auto size = ReadPngSize(file);
        ASSERT_FALSE(size.Ok()) << "refused from the header, before the first draw";
        EXPECT_NE(size.ErrorMessage().find(c.says), std::string::npos) << size.ErrorMessage();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
