/*
 * Checks that ClipSamples, which converts a sound to the mixer's rate piece by piece, gives the
 * same floats however the pieces are asked for. The parameterized test compares a conversion done
 * in one go with a linear interpolation worked out here, then with one made through uneven Prepare
 * steps. The other tests reach the same conversion through AudioClip and AudioMixer: first on one
 * thread, comparing two mixes, then with a mixing thread and the main thread converting one clip
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipSamples.h"

namespace engine {
namespace {

// A sound in which neighbouring frames and the two channels differ: a position off by one frame,
// or channels swapped, shows.
std::vector<int16_t> Tone(int channels, int frames) {
    // The sine is shifted by c and offset by 37 * c, which keeps the channels apart. With two
    // channels the peak is at most 20037, within the range of int16_t.
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(int16_t(20000 * std::sin(0.05 * i + c) + 37 * c));
    return samples;
}

// Lays the samples out as little-endian 16-bit data, low byte first: -2 is 0xFFFE and is stored as
// FE, then FF. The offset 4 is the length of "head", and the last field counts samples over all
// channels, not frames.
WavCodec::Pcm16 Stored(int channels, int rate, const std::vector<int16_t>& samples) {
    std::string file = "head";  // the samples start past a header
    for (int16_t s : samples) {
        file.push_back(char(uint16_t(s) & 0xFF));
        file.push_back(char(uint16_t(s) >> 8));
    }
    return {channels, rate, std::move(file), 4, samples.size()};
}

// Uses the codec's own ToFloat, so the float cases start from the same values as the stored ones.
PcmAudio Floats(int channels, int rate, const std::vector<int16_t>& samples) {
    PcmAudio audio{channels, rate, {}};
    for (int16_t s : samples) audio.samples.push_back(WavCodec::ToFloat(s));
    return audio;
}

struct ConversionCase {
    const char* name;
    int channels;
    int rate;
    int targetRate;
    bool stored;  // as a 16-bit file holds it, or floats at the source's rate
};

class ClipSamplesConversion : public ::testing::TestWithParam<ConversionCase> {
protected:
    // Each call builds a new object with nothing shared, so a whole conversion and a stepwise one
    // of the same source stay independent.
    std::unique_ptr<ClipSamples> Make(const std::vector<int16_t>& samples) const {
        const ConversionCase& c = GetParam();
        return c.stored ? std::make_unique<ClipSamples>(Stored(c.channels, c.rate, samples),
                                                        c.targetRate)
                        : std::make_unique<ClipSamples>(Floats(c.channels, c.rate, samples),
                                                        c.targetRate);
    }
};

TEST_P(ClipSamplesConversion, PiecesAskedForInAnyStepsEqualTheWholeAndFollowTheSource) {
    const ConversionCase& c = GetParam();
    // Three pieces and a remainder, so the source does not end on a piece boundary.
    const int frames = 3 * int(ClipSamples::kPieceFrames) + 123;
    const std::vector<int16_t> source = Tone(c.channels, frames);
    const auto whole = Make(source);
    const std::span<const float> all = whole->All();
    ASSERT_EQ(whole->FrameCount(), std::llround(double(frames) * c.targetRate / c.rate));
    ASSERT_EQ(all.size(), size_t(whole->FrameCount() * c.channels));

    // Linear interpolation between the two source frames around each position, then the last
    // frame held.
    const double ratio = double(c.rate) / c.targetRate;
    for (int64_t j = 0; j < whole->FrameCount(); j += 7) {
        // Raising 22050 to 48000 moves 0.459375 source frames per output frame: j = 7 gives
        // position 3.2156, so i = 3, k = 4 and the second frame weighs 0.2156. The limit keeps
        // late positions on the last source frame.
        const double at = std::min(j * ratio, double(frames - 1));
        const int64_t i = int64_t(at);
        const int64_t k = std::min<int64_t>(i + 1, frames - 1);
        for (int ch = 0; ch < c.channels; ++ch) {
            const double a = source[size_t(i * c.channels + ch)] / 32768.0;
            const double b = source[size_t(k * c.channels + ch)] / 32768.0;
            // The tolerance is about three steps of a 16-bit sample, room for float rounding but
            // not for a wrong frame.
            ASSERT_NEAR(all[size_t(j * c.channels + ch)], a + (b - a) * (at - double(i)), 1e-4)
                << "frame " << j << " channel " << ch;
        }
    }

    const auto pieces = Make(source);
    int64_t asked = 0;
    // Steps of one frame, of a few thousand and far beyond the end are mixed so that requests fall
    // at many places within a piece; std::min cuts those that pass the end.
    for (int64_t step : {1, 1, 6, 4090, 4097, 1, 9000, 100000}) {
        asked = std::min(asked + step, pieces->FrameCount());
        const int64_t ready = pieces->Prepare(asked);
        ASSERT_GE(ready, asked);
        ASSERT_EQ(ready, pieces->Ready());
        ASSERT_LE(ready, pieces->FrameCount());
        // Compares from sample 0 after each step, so a later step that disturbed samples already
        // handed out would fail too. The equality is exact: piece borders may not change the
        // rounding.
        for (int64_t f = 0; f < ready * c.channels; ++f)
            ASSERT_EQ(pieces->Data()[f], all[size_t(f)]) << "sample " << f << " of " << ready;
    }
    EXPECT_EQ(pieces->Ready(), pieces->FrameCount());
}

INSTANTIATE_TEST_SUITE_P(
    Rates, ClipSamplesConversion,
    ::testing::Values(ConversionCase{"MonoFileRaised", 1, 22050, 48000, true},
                      ConversionCase{"StereoFileRaised", 2, 22050, 48000, true},
                      ConversionCase{"MonoFileAt44k1", 1, 44100, 48000, true},
                      ConversionCase{"StereoFileLowered", 2, 48000, 22050, true},
                      ConversionCase{"MonoFileAtItsRate", 1, 48000, 48000, true},
                      ConversionCase{"MonoFloatsRaised", 1, 22050, 48000, false},
                      ConversionCase{"StereoFloatsLowered", 2, 44100, 22050, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What a mixer plays of a clip converted as it goes is what it plays of one converted first,
// and only about what it played is converted.
TEST(ClipSamplesMixTest, AMixConvertsAsItGoesAndSoundsTheSameAsAWholeConversion) {
    constexpr int kRate = 48000;
    const std::vector<int16_t> source = Tone(1, 22050 * 10);  // ten seconds
    const auto Clip = [&] {
        return std::make_unique<AudioClip>("music", Stored(1, 22050, source), kRate);
    };
    const auto whole = Clip();
    const auto asItGoes = Clip();
    (void)whole->Samples();
    AudioMixer first(kRate, 4), second(kRate, 4);
    for (auto [mixer, clip] :
         {std::pair{&first, whole.get()}, std::pair{&second, asItGoes.get()}}) {
        const VoiceHandle voice = mixer->CreateVoice().Value();
        mixer->SetClip(voice, clip);
        mixer->SetVolume(voice, 0.8f);
        mixer->Play(voice);
    }
    // The reference stays valid because asItGoes, which shares these samples, lives to the end of
    // the test.
    const ClipSamples& samples = *asItGoes->SharedSamples();
    EXPECT_LT(samples.Ready(), samples.FrameCount()) << "converted before it was played";
    std::vector<float> a(2 * 1000), b(2 * 1000);
    int64_t mixed = 0;
    // These sizes add up to 7605 frames of a clip of 480000, so the bounds below hold only if the
    // conversion follows the playing. The largest, 1000, is what the two buffers can hold.
    for (int frames : {1, 800, 801, 1000, 1000, 3, 1000, 1000, 1000, 1000}) {
        first.MixInto(a.data(), frames);
        second.MixInto(b.data(), frames);
        mixed += frames;
        for (int i = 0; i < 2 * frames; ++i)
            ASSERT_EQ(a[size_t(i)], b[size_t(i)]) << "at " << mixed;
        EXPECT_GE(samples.Ready(), mixed);
        EXPECT_LE(samples.Ready(), mixed + 2 * ClipSamples::kPieceFrames);
    }
}

TEST(ClipSamplesThreadTest, AMixingThreadAndTheMainThreadConvertTheSameClip) {
    constexpr int kRate = 48000;
    const std::vector<int16_t> source = Tone(2, 22050 * 4);
    const AudioClip reference("music", Stored(2, 22050, source), kRate);
    // Converted in full on this thread before any other starts, as the result the shared
    // conversions must match.
    const std::span<const float> expected = reference.Samples();
    for (int round = 0; round < 20; ++round) {
        // A new clip each round, since a clip that is already converted would leave the threads
        // nothing to compete for.
        const AudioClip clip("music", Stored(2, 22050, source), kRate);
        AudioMixer mixer(kRate, 2);
        const VoiceHandle voice = mixer.CreateVoice().Value();
        mixer.SetClip(voice, &clip);
        mixer.Play(voice);
        std::atomic<bool> started{false};
        std::thread mixing([&] {
            std::vector<float> out(2 * 256);
            started = true;
            // 400 mixes of 256 frames are 102400 frames, a little over half of the clip's 192000,
            // so the voice does not run out during the test.
            for (int i = 0; i < 400; ++i) mixer.MixInto(out.data(), 256);
        });
        while (!started) std::this_thread::yield();
        // Asks for the whole clip while the other thread may be converting the part it is about to
        // play; the wait for started makes the two likely to overlap.
        const std::span<const float> samples = clip.Samples();
        ASSERT_TRUE(std::equal(samples.begin(), samples.end(), expected.begin(), expected.end()))
            << "round " << round;
        mixing.join();
    }
}

}  // namespace
}  // namespace engine
