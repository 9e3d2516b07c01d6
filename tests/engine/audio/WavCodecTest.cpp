/*
 * Tests the WAV decoder and the AudioClip loading built on it. The first half feeds hand-made
 * bytes to WavCodec: Decode turns a whole file into floats, while CheckPcm16 and LocatePcm16 find
 * where 16-bit samples lie, and the two routes must agree on layouts and on error text. The second
 * half, under WavFileTest, goes through real files and AudioClip, checking saving, rate
 * conversion, reading samples on demand and error messages. Locating has three outcomes that the
 * tests tell apart: an error, success with a layout, and success with no value for a sound that is
 * not 16-bit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "WavBytes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavCodec.h"

namespace engine {
namespace {

using test::Chunk;
using test::FormatChunk;
using test::Riff;
using test::Wav;
using test::WavLayout;

// Copies the bit pattern rather than converting the value, then writes it low byte first, so the
// bytes are the same on any host.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        test::PutLe(out, bits, 4);
    }
    return out;
}

// The expected samples are interleaved, in file order.
struct DecodeCase {
    const char* name;
    WavLayout layout;
    std::vector<uint8_t> data;
    std::vector<float> expected;
};

// Each integer format is divided by half its range, so the most negative value is exactly -1. In
// 16 bits 0x4000 is 16384 / 32768 = 0.5. 8-bit data is unsigned with its zero at 0x80, so 0xC0 is
// (192 - 128) / 128 = 0.5.
TEST(WavCodecTest, DecodesEverySupportedSampleFormat) {
    const DecodeCase cases[] = {
        {"8-bit unsigned", {.bits = 8}, {0x80, 0xC0, 0x40, 0x00}, {0, 0.5f, -0.5f, -1}},
        {"16-bit",
         {.bits = 16},
         {0x00, 0x00, 0x00, 0x40, 0x00, 0xC0, 0x00, 0x80},
         {0, 0.5f, -0.5f, -1}},
        {"24-bit",
         {.bits = 24},
         {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x80},
         {0.5f, -0.5f, -1}},
        {"32-bit", {.bits = 32}, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"32-bit float", {.encoding = 3, .bits = 32}, FloatBytes({0.25f, -0.75f}), {0.25f, -0.75f}},
        {"extensible 16-bit stereo",
         {.channels = 2, .bits = 16, .extensible = true},
         {0x00, 0x40, 0x00, 0xC0},
         {0.5f, -0.5f}},
        {"extensible float",
         {.encoding = 3, .bits = 32, .extensible = true},
         FloatBytes({0.125f}),
         {0.125f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = WavCodec::Decode(Wav(c.layout, c.data), "test.wav");
        ASSERT_TRUE(decoded.Ok()) << decoded.ErrorMessage();
        EXPECT_EQ(decoded->channels, c.layout.channels);
        EXPECT_EQ(decoded->sampleRate, int(c.layout.sampleRate));
        // Fatal, because the loop below indexes the decoded samples by the expected count.
        ASSERT_EQ(decoded->samples.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(decoded->samples[i], c.expected[i]) << "sample " << i;
    }
}

// Reads from bytes as a file would be read, counting what it took.
WavCodec::ReadAt ReaderOf(const std::vector<uint8_t>& bytes, size_t* taken = nullptr) {
    // The returned function refers to bytes and taken without owning them, so both must outlive
    // it.
    return [&bytes, taken](uint64_t at, size_t count, uint8_t* into) {
        // Checking at first keeps the subtraction from going below zero, and subtracting instead
        // of adding at + count avoids an overflow. A refused read copies nothing and is not
        // counted.
        if (at > bytes.size() || count > bytes.size() - at) return false;
        std::memcpy(into, bytes.data() + at, count);
        if (taken) *taken += count;
        return true;
    };
}

// CheckPcm16, given the whole file, is the reference for LocatePcm16, which gets only a reader and
// the size. The data holds 4000 bytes, so staying under 100 bytes taken proves that the samples
// were skipped, whichever order the chunks come in.
TEST(WavCodecTest, SixteenBitSamplesAreFoundFromTheChunkHeadersAlone) {
    const std::vector<uint8_t> samples(4000, 0x11);
    WavLayout mono, stereo{.channels = 2};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"mono", Wav(mono, samples)},
        {"stereo", Wav(stereo, samples)},
        {"list first, format after the data",
         Riff({Chunk("LIST", {1, 2, 3}), Chunk("data", samples), FormatChunk(mono)})},
        {"a chunk after the data", Riff({FormatChunk(mono), Chunk("data", samples),
                                         Chunk("LIST", std::vector<uint8_t>(9, 7))})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file(c.bytes.begin(), c.bytes.end());
        auto whole = WavCodec::CheckPcm16(file, "a.wav");
        ASSERT_TRUE(whole && whole.Value()) << (whole ? "" : whole.ErrorMessage());
        size_t taken = 0;
        auto located = WavCodec::LocatePcm16(ReaderOf(c.bytes, &taken), c.bytes.size(), "a.wav");
        ASSERT_TRUE(located && located.Value()) << (located ? "" : located.ErrorMessage());
        EXPECT_EQ(located.Value()->channels, whole.Value()->channels);
        EXPECT_EQ(located.Value()->sampleRate, whole.Value()->sampleRate);
        EXPECT_EQ(located.Value()->offset, whole.Value()->offset);
        EXPECT_EQ(located.Value()->count, whole.Value()->count);
        // A located layout carries only offsets and counts; the caller fetches the samples itself.
        EXPECT_TRUE(located.Value()->file.empty());
        EXPECT_LT(taken, 100u) << "read the samples too";
    }
}

// The data chunk comes before anything says how to read it, so the decoder has to remember it
// until the format turns up. The 3-byte LIST also needs its pad byte skipped, or the next header
// would be read one byte early.
TEST(WavCodecTest, SkipsUnknownChunksAndFindsFormatAfterData) {
    WavLayout mono;
    auto bytes = Riff({Chunk("LIST", {1, 2, 3}), Chunk("data", {0x00, 0x40}), FormatChunk(mono)});
    auto decoded = WavCodec::Decode(bytes, "odd.wav");
    ASSERT_TRUE(decoded.Ok()) << decoded.ErrorMessage();
    ASSERT_EQ(decoded->samples.size(), 1u);
    EXPECT_FLOAT_EQ(decoded->samples[0], 0.5f);
}

// The fault is a part of the expected message, not the whole of it.
struct FaultCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* fault;
};

TEST(WavCodecTest, EveryFaultIsNamedWithItsSource) {
    const std::vector<uint8_t> frame = {0x00, 0x40};
    WavLayout mono;
    // The header claims 4000 bytes while only 2 follow.
    std::vector<uint8_t> truncatedData = Riff({FormatChunk(mono), Chunk("data", frame, 4000)});
    std::vector<uint8_t> riffx = Wav(mono, frame);
    riffx[3] = 'X';
    std::vector<uint8_t> shortFormat =
        Riff({Chunk("fmt ", std::vector<uint8_t>(14, 0)), Chunk("data", frame)});
    // Three stray bytes after a complete file are too few for an 8-byte chunk header. The RIFF
    // size still leaves them out, so this fault is found only by walking to the end of the bytes.
    std::vector<uint8_t> halfHeader = Wav(mono, frame);
    halfHeader.insert(halfHeader.end(), {'L', 'I', 'S'});
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // Each case aims to break one rule. The 12-bit case sets its block size by hand because 12 / 8
    // would round down to 1. The 1 Hz case has 242 bytes, or 121 two-byte frames, which last 121 s
    // against a limit of 120. The partial frame has 2 bytes where 16-bit stereo needs 4. Sample
    // numbers in messages count from zero, so the NaN is sample 1.
    const FaultCase cases[] = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"text",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
         "not a RIFF WAVE file"},
        {"big-endian RIFX", riffx, "not a RIFF WAVE file"},
        {"data longer than the file", truncatedData, "truncated 'data' chunk"},
        {"chunk header cut short", halfHeader, "truncated chunk header"},
        {"no format", Riff({Chunk("data", frame)}), "no 'fmt ' chunk"},
        {"no data", Riff({FormatChunk(mono)}), "no 'data' chunk"},
        {"short format chunk", shortFormat, "'fmt ' chunk is 14 bytes"},
        {"ADPCM", Wav({.encoding = 2, .bits = 4}, frame), "encoding 2"},
        {"12-bit", Wav({.bits = 12, .blockAlign = 2}, frame), "12-bit PCM"},
        {"64-bit float", Wav({.encoding = 3, .bits = 64}, std::vector<uint8_t>(8, 0)),
         "64-bit float"},
        {"three channels", Wav({.channels = 3}, std::vector<uint8_t>(6, 0)), "3 channels"},
        {"zero rate", Wav({.sampleRate = 0}, frame), "sample rate 0"},
        {"minutes at 1 Hz", Wav({.sampleRate = 1}, std::vector<uint8_t>(242, 0)),
         "121 frames at 1 Hz last longer than 120 s"},
        {"wrong block size", Wav({.blockAlign = 4}, frame), "block size 4"},
        {"partial frame", Wav({.channels = 2}, frame), "ends inside a frame"},
        {"NaN sample", Wav({.encoding = 3, .bits = 32}, FloatBytes({0.5f, nan})),
         "sample 1 is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = WavCodec::Decode(c.bytes, "sounds/bad.wav");
        ASSERT_FALSE(decoded.Ok());
        // A match at position 0 means the message begins with the source name.
        EXPECT_EQ(decoded.ErrorMessage().rfind("sounds/bad.wav: ", 0), 0u)
            << decoded.ErrorMessage();
        EXPECT_NE(decoded.ErrorMessage().find(c.fault), std::string::npos)
            << decoded.ErrorMessage();
        // From the chunk headers alone: the same fault, or not a 16-bit sound (read whole).
        auto located = WavCodec::LocatePcm16(ReaderOf(c.bytes), c.bytes.size(), "sounds/bad.wav");
        if (located) {
            EXPECT_FALSE(located.Value()) << "a faulty 16-bit sound let through";
        } else {
            EXPECT_EQ(located.ErrorMessage(), decoded.ErrorMessage());
        }
    }
}

// Gives each test a temporary directory of its own, with the test's name in the path, so tests in
// one run do not see each other's files.
class WavFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("wav-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
    }
    // Runs after a failed assertion too, so files left by a test that stopped early are removed as
    // well.
    void TearDown() override { std::filesystem::remove_all(_dir); }
    std::filesystem::path _dir;
};

// The two channels carry different waves, so swapped or merged channels would show. The tolerance
// is about one 16-bit step. Sample 0 is checked apart from the rest because it comes back as the
// clipped value near 1, not the 1.7 that went in.
TEST_F(WavFileTest, ClipRoundTripsThroughSixteenBitFile) {
    std::vector<float> samples;
    for (int i = 0; i < 300; ++i) {
        samples.push_back(0.9f * std::sin(i * 0.05f));
        samples.push_back(-0.4f * std::cos(i * 0.11f));
    }
    samples[0] = 1.7f;  // out of range: clipped, not wrapped
    AudioClip clip("tone", 2, 22050, samples);
    auto path = _dir / "tone.wav";
    ASSERT_TRUE(clip.SaveWav(path).Ok());

    auto loaded = AudioClip::Load(path, 0);
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    const AudioClip& back = *loaded.Value();
    EXPECT_EQ(back.Name(), "tone");
    EXPECT_EQ(back.Channels(), 2);
    EXPECT_EQ(back.SampleRate(), 22050);
    ASSERT_EQ(back.FrameCount(), 300);
    EXPECT_NEAR(back.Samples()[0], 1.0f, 1.0f / 32767);
    for (size_t i = 1; i < samples.size(); ++i)
        ASSERT_NEAR(back.Samples()[i], samples[i], 1.0f / 32767) << "sample " << i;
}

// One second at 22050 Hz becomes one second, or 48000 frames, at 48000 Hz. The comparison stops 3
// frames early: the last input sample, number 22049, falls at about frame 47997.8, and frames
// after it have no following sample to interpolate towards.
TEST_F(WavFileTest, LoadConvertsToTheAskedRate) {
    const float hz = 440;
    std::vector<float> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(2 * float(M_PI) * hz * float(i) / 22050);
    ASSERT_TRUE(AudioClip("a", 1, 22050, samples).SaveWav(_dir / "a.wav").Ok());

    auto loaded = AudioClip::Load(_dir / "a.wav", 48000);
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    const AudioClip& clip = *loaded.Value();
    EXPECT_EQ(clip.SampleRate(), 48000);
    EXPECT_NEAR(clip.Length(), 1.0f, 1.0f / 48000);  // known before the samples are converted
    EXPECT_EQ(clip.Samples().size(), size_t(clip.FrameCount()));
    EXPECT_EQ(clip.SharedSamples().get(), clip.SharedSamples().get()) << "converted once";
    // Linear interpolation of a tone sampled ~50 times per cycle stays within a few hundredths.
    for (int64_t i = 0; i < clip.FrameCount() - 3; i += 97)
        ASSERT_NEAR(clip.Samples()[size_t(i)],
                    0.5f * std::sin(2 * float(M_PI) * hz * float(i) / 48000), 0.01f)
            << "frame " << i;
}

// The four rates cover no conversion (0 and the file's own 22050), exact doubling (44100) and a
// fractional ratio (48000). Results must match exactly, not just closely, so both storage forms
// have to go through the same arithmetic.
TEST_F(WavFileTest, FromBytesTheSamplesAreTheFilesAtEveryRateAndAFaultIsNamedAtOnce) {
    std::vector<float> samples;
    for (int i = 0; i < 2000; ++i) samples.push_back(0.7f * std::sin(float(i) * 0.03f));
    // From bytes 16-bit samples are kept as stored, from a path decoded to floats: the same samples
    // either way, mono (every shipped sound) and stereo, raised to 44.1 and 48 kHz.
    for (int channels : {1, 2}) {
        // The same 2000 values serve as 2000 mono frames or 1000 interleaved stereo frames.
        const PcmAudio pcm{channels, 22050, samples};
        const std::vector<uint8_t> bytes = WavCodec::Encode(pcm);
        ASSERT_TRUE(WavCodec::Save(pcm, _dir / "b.wav").Ok());
        for (int rate : {0, 22050, 44100, 48000}) {
            SCOPED_TRACE(std::to_string(channels) + " channels at " + std::to_string(rate));
            auto fromBytes = AudioClip::FromWav(bytes, "b", "b.wav", rate);
            auto fromFile = AudioClip::Load(_dir / "b.wav", rate);
            ASSERT_TRUE(fromBytes.Ok() && fromFile.Ok());
            const AudioClip& a = *fromBytes.Value();
            const AudioClip& b = *fromFile.Value();
            EXPECT_EQ(a.SampleRate(), b.SampleRate());
            EXPECT_EQ(a.Channels(), channels);
            ASSERT_EQ(a.FrameCount(), b.FrameCount());
            EXPECT_TRUE(std::equal(a.Samples().begin(), a.Samples().end(), b.Samples().begin(),
                                   b.Samples().end()));
        }
    }
    const std::vector<uint8_t> bytes = WavCodec::Encode(PcmAudio{2, 22050, samples});
    // The data chunk still declares its full size, so the missing 3 bytes must be noticed by
    // FromWav itself rather than when the samples are first used.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    auto broken = AudioClip::FromWav(cut, "b", "sounds/b.wav", 48000);
    ASSERT_FALSE(broken.Ok());
    EXPECT_NE(broken.ErrorMessage().find("sounds/b.wav: truncated 'data' chunk"), std::string::npos)
        << broken.ErrorMessage();
}

// Builds a clip from a layout and a callback, and counts how often the callback runs: not at
// construction, once on the first Samples call, and not again after that. The result must equal
// the clip made from the whole file at the same converted rate.
TEST_F(WavFileTest, AStoredSoundsSamplesAreReadWhenFirstAskedFor) {
    std::vector<float> samples;
    for (int i = 0; i < 3000; ++i) samples.push_back(0.6f * std::sin(float(i) * 0.05f));
    const std::vector<uint8_t> bytes = WavCodec::Encode(PcmAudio{1, 22050, samples});
    auto layout = WavCodec::LocatePcm16(ReaderOf(bytes), bytes.size(), "c.wav");
    ASSERT_TRUE(layout && layout.Value());
    // An iterator into bytes, which therefore has to stay unchanged for as long as the callback
    // may run.
    const auto start = bytes.begin() + std::ptrdiff_t(layout.Value()->offset);
    int reads = 0;
    const AudioClip later(
        "c", *layout.Value(),
        [&] {
            ++reads;
            // count is in samples and offset in bytes, hence two bytes for each 16-bit sample.
            return std::string(start, start + std::ptrdiff_t(2 * layout.Value()->count));
        },
        48000);
    EXPECT_EQ(reads, 0);
    auto whole = AudioClip::FromWav(bytes, "c", "c.wav", 48000);
    ASSERT_TRUE(whole.Ok());
    EXPECT_EQ(later.FrameCount(), whole.Value()->FrameCount()) << "known before the read";
    const std::span<const float> a = later.Samples(), b = whole.Value()->Samples();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    (void)later.Samples();
    EXPECT_EQ(reads, 1);

    // A reader that could not read (it reports why) leaves a silent sound of the same length.
    const AudioClip lost(
        "c", *layout.Value(), [] { return std::string(); }, 48000);
    // b has already been converted to 48000 Hz, so the silent clip must have the converted length,
    // not the stored one.
    EXPECT_EQ(lost.Samples().size(), b.size());
    EXPECT_TRUE(
        std::all_of(lost.Samples().begin(), lost.Samples().end(), [](float s) { return s == 0; }));
}

TEST_F(WavFileTest, FileErrorsNameThePath) {
    auto missing = AudioClip::Load(_dir / "missing.wav", 0);
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.ErrorMessage().find((_dir / "missing.wav").string() + ": cannot read"),
              std::string::npos)
        << missing.ErrorMessage();

    // The parent directory does not exist, so the file cannot be created; saving is expected to
    // report that rather than make the directory.
    auto unwritable = AudioClip("x", 1, 8000, {0.0f}).SaveWav(_dir / "no-such-dir" / "x.wav");
    ASSERT_FALSE(unwritable.Ok());
    EXPECT_NE(unwritable.ErrorMessage().find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace engine
