#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

std::filesystem::path AudioAssets() {
    const char* assets = std::getenv("CRANEHOUSE_ASSETS");
    return std::filesystem::path(assets ? assets : "assets") / "audio";
}

struct SoundCase {
    const char* name;
    float minSeconds;
    float maxSeconds;
    bool loops;
};

const SoundCase kSounds[] = {
    {"button_click", 0.02f, 0.3f, false}, {"block_thud", 0.1f, 1.0f, false},
    {"block_good", 0.2f, 1.5f, false},    {"block_perfect", 0.3f, 2.0f, false},
    {"win_fanfare", 1.8f, 2.6f, false},   {"collapse_crash", 0.8f, 3.0f, false},
    {"music_loop", 14.0f, 18.0f, true},
};

TEST(ShippedSoundsTest, EverySoundDecodesAndIsCleanAtItsEdges) {
    for (const SoundCase& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        auto loaded = AudioClip::Load(AudioAssets() / (std::string(sound.name) + ".wav"), 0);
        ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
        const AudioClip& clip = *loaded.Value();
        EXPECT_GE(clip.Length(), sound.minSeconds);
        EXPECT_LE(clip.Length(), sound.maxSeconds);

        auto samples = clip.Samples();
        float peak = 0, biggestStep = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            peak = std::max(peak, std::abs(samples[i]));
            if (i >= size_t(clip.Channels()))
                biggestStep =
                    std::max(biggestStep, std::abs(samples[i] - samples[i - clip.Channels()]));
        }
        EXPECT_GT(peak, 0.1f) << "too quiet";
        EXPECT_LT(peak, 0.999f) << "clipped";
        const float first = samples.front(), last = samples.back();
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
    EXPECT_EQ(count, int(std::size(kSounds)));
    EXPECT_LT(total, uintmax_t(3) << 20);
}

}  // namespace
}  // namespace engine
