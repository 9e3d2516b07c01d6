/*
 * Checks the audio files the game ships against one table, kSounds, which drives three tests. The
 * first loads each row's file and checks its length, peak, rate and edges. The second goes the
 * other way, from the directory back to the table, so neither can gain an entry the other lacks.
 * The third compares average loudness between groups of rows. Every lookup goes through
 * AudioAssets, so all three read the same directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// With the variable unset the path is relative, so the tests then depend on the working directory
// they are started from.
std::filesystem::path AudioAssets() {
    const char* assets = std::getenv("CRANEHOUSE_ASSETS");
    return std::filesystem::path(assets ? assets : "assets") / "audio";
}

// One row per file: name is the file name without ".wav", and both length bounds are inclusive.
// The loops flag picks which edge check applies; music lifts the sample rate rule and puts the
// sound on the quiet side of the loudness comparison.
struct SoundCase {
    const char* name;
    float minSeconds;
    float maxSeconds;
    bool loops;
    bool music = false;
};

// Names must be unique, since the directory test compares the number of rows with the number of
// files.
const SoundCase kSounds[] = {
    {"button_click", 0.02f, 0.3f, false},        {"block_thud", 0.1f, 1.0f, false},
    {"block_good", 0.1f, 1.0f, false},           {"block_perfect_1", 0.3f, 1.5f, false},
    {"block_perfect_2", 0.3f, 1.5f, false},      {"block_perfect_3", 0.3f, 1.5f, false},
    {"block_perfect_4", 0.3f, 1.5f, false},      {"block_perfect_5", 0.3f, 1.5f, false},
    {"block_perfect_6", 0.3f, 1.5f, false},      {"block_perfect_7", 0.3f, 1.5f, false},
    {"block_perfect_8", 0.3f, 1.5f, false},      {"block_release", 0.05f, 0.5f, false},
    {"crane_swing", 1.0f, 4.0f, true},           {"structure_finished", 0.3f, 1.5f, false},
    {"furniture_pop", 0.05f, 0.5f, false},       {"win_fanfare", 1.8f, 2.6f, false},
    {"collapse_crash", 0.8f, 3.0f, false},       {"lose_sting", 0.8f, 2.5f, false},
    {"music_calm", 10.0f, 24.0f, true, true},    {"music_upbeat", 10.0f, 24.0f, true, true},
    {"music_evening", 10.0f, 24.0f, true, true},
};

// -1 dBFS: room for resampling and for the mix.
const float kPeakCeiling = std::pow(10.0f, -1.0f / 20.0f);

// Sums in double so that many small squares are not rounded away over a long clip. {0.5, -0.5}
// gives sqrt(0.5 / 2) = 0.5. Needs at least one sample, as an empty span would divide zero by
// zero.
float Rms(std::span<const float> samples) {
    double power = 0;
    for (float s : samples) power += double(s) * s;
    return float(std::sqrt(power / double(samples.size())));
}

TEST(ShippedSoundsTest, EverySoundDecodesAndIsCleanAtItsEdges) {
    for (const SoundCase& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        // Rate 0 keeps the file's own rate, so the peak, the edges and the rate below are those of
        // the stored samples, not of a converted copy.
        auto loaded = AudioClip::Load(AudioAssets() / (std::string(sound.name) + ".wav"), 0);
        ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
        const AudioClip& clip = *loaded.Value();
        EXPECT_GE(clip.Length(), sound.minSeconds);
        EXPECT_LE(clip.Length(), sound.maxSeconds);

        auto samples = clip.Samples();
        float peak = 0, biggestStep = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            peak = std::max(peak, std::abs(samples[i]));
            // Samples are interleaved, so the previous sample of the same channel lies Channels()
            // back. The first frame has no predecessor and is skipped, or the unsigned index would
            // wrap.
            if (i >= size_t(clip.Channels()))
                biggestStep =
                    std::max(biggestStep, std::abs(samples[i] - samples[i - clip.Channels()]));
        }
        EXPECT_GT(peak, 0.1f) << "too quiet";
        EXPECT_LE(peak, kPeakCeiling) << "louder than -1 dBFS";
        EXPECT_EQ(clip.Channels(), 1);
        if (!sound.music) {
            EXPECT_TRUE(clip.SampleRate() == 44100 || clip.SampleRate() == 48000)
                << clip.SampleRate();
        }
        const float first = samples.front(), last = samples.back();
        // A loop jumps from its last sample straight to its first, so that jump is measured like
        // any other step. A one-shot starts from and ends in silence instead, so its ends must be
        // near zero.
        if (sound.loops) {
            // The seam is no rougher than anywhere inside the sound.
            EXPECT_LE(std::abs(last - first), biggestStep);
        } else {
            EXPECT_LT(std::abs(first), 0.01f) << "starts with a click";
            EXPECT_LT(std::abs(last), 0.01f) << "ends with a click";
        }
    }
}

TEST(ShippedSoundsTest, EveryShippedFileIsKnownDecodesAndFitsTheBudget) {
    std::set<std::string> known;
    for (const SoundCase& sound : kSounds) known.insert(sound.name);
    uintmax_t total = 0;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AudioAssets())) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().string());
        ++count;
        total += entry.file_size();
        EXPECT_TRUE(known.count(entry.path().stem().string())) << "no test knows this sound";
        auto loaded = AudioClip::Load(entry.path(), 48000);
        ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
        EXPECT_GT(loaded.Value()->FrameCount(), 0);
    }
    // Each file was found in the table and file names are distinct, so equal counts also prove
    // that no row lacks its file.
    EXPECT_EQ(count, int(std::size(kSounds)));
    // 4 << 20 is 4194304 bytes, the limit for all the .wav files together.
    EXPECT_LT(total, uintmax_t(4) << 20);
}

// Music sits under the effects: a landing must stand out over any loop, and no loop may drown
// the others out when the scenery changes.
TEST(ShippedSoundsTest, MusicIsQuieterThanEveryEffectAndTheLoopsMatchEachOther) {
    float loudestMusic = 0, quietestMusic = 1, quietestLanding = 1;
    for (const SoundCase& sound : kSounds) {
        auto loaded = AudioClip::Load(AudioAssets() / (std::string(sound.name) + ".wav"), 0);
        ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
        const float rms = Rms(loaded.Value()->Samples());
        if (sound.music) {
            loudestMusic = std::max(loudestMusic, rms);
            quietestMusic = std::min(quietestMusic, rms);
        } else if (std::string(sound.name).rfind("block_", 0) == 0 &&
                   std::string(sound.name) != "block_release") {
            // Only the thud, good and perfect sounds count as landings; other effects take no part
            // in the comparison.
            quietestLanding = std::min(quietestLanding, rms);
        }
    }
    // With the loudest loop at an RMS of 0.06, each landing must exceed 0.09.
    EXPECT_GT(quietestLanding, 1.5f * loudestMusic);
    EXPECT_LT(loudestMusic, 1.5f * quietestMusic);
}

}  // namespace
}  // namespace engine
