#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(AudioDeviceTest, DiskDriverReceivesTheMix) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("cranehouse-disk-audio-" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(file);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.string());

    AudioMixer mixer;
    auto warning = mixer.OpenDevice();
    ASSERT_FALSE(warning) << *warning;
    ASSERT_TRUE(mixer.HasDevice());

    AudioClip clip("constant", 1, mixer.SampleRate(), std::vector<float>(4800, 0.25f));
    VoiceHandle voice = mixer.CreateVoice().Value();
    mixer.SetClip(voice, &clip);
    mixer.SetLoop(voice, true);
    mixer.SetVolume(voice, 0.5f);
    mixer.Play(voice);

    // Wait until the voice has filled a few device buffers, with a bound so a broken driver
    // fails instead of hanging. A loaded machine may write several silent buffers before the
    // play reaches the device thread, so the wait counts sound, not bytes.
    const size_t wantedSound = 2 * AudioMixer::kDeviceBufferFrames * 2;
    const auto soundSamples = [&file] {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        size_t count = bytes.size() / sizeof(float), first = 0;
        const float* samples = reinterpret_cast<const float*>(bytes.data());
        while (first < count && samples[first] == 0) ++first;
        return count - first;
    };
    const uintmax_t giveUpBytes = 64 * AudioMixer::kDeviceBufferFrames * 2 * sizeof(float);
    for (int i = 0; i < 1000 && soundSamples() < wantedSound; ++i) {
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) > giveUpBytes && !ec) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    mixer.SetDeviceless();
    EXPECT_FALSE(mixer.HasDevice());

    std::ifstream in(file, std::ios::binary);
    std::vector<float> mixed(size_t(std::filesystem::file_size(file)) / sizeof(float));
    in.read(reinterpret_cast<char*>(mixed.data()), std::streamsize(mixed.size() * sizeof(float)));
    std::filesystem::remove(file);

    // Silence until the play reached the device thread, then the voice without a break.
    size_t first = 0;
    while (first < mixed.size() && mixed[first] == 0) ++first;
    ASSERT_GE(mixed.size() - first, wantedSound) << "the voice never reached the device";
    for (size_t i = first; i < mixed.size(); ++i) ASSERT_EQ(mixed[i], 0.125f) << "sample " << i;
}

TEST(AudioDeviceTest, WithoutADeviceTheMixerRunsSilentOnFrameTime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioMixer mixer;
    auto warning = mixer.OpenDevice();
    ASSERT_TRUE(warning);
    EXPECT_NE(warning->find("audio"), std::string::npos) << *warning;
    EXPECT_FALSE(mixer.HasDevice());

    // A tenth of a second of sound ends after a tenth of a second of frames.
    AudioClip clip("tick", 1, mixer.SampleRate(),
                   std::vector<float>(size_t(mixer.SampleRate() / 10), 0.5f));
    VoiceHandle voice = mixer.CreateVoice().Value();
    mixer.SetClip(voice, &clip);
    mixer.Play(voice);
    for (int frame = 0; frame < 5; ++frame) mixer.Update(1.0f / 60);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_NEAR(mixer.Position(voice), 5.0f / 60, 1.0f / mixer.SampleRate());
    for (int frame = 0; frame < 2; ++frame) mixer.Update(1.0f / 60);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

// A driver that starts and then opens no device (the disk driver cannot write its file): SDL's
// audio stays up while the mixer lives (quitting it at once can wait for a driver thread) and
// is quit, once, when the mixer goes, however often the open was tried.
TEST(AudioDeviceTest, AFailedOpenKeepsSdlAudioUntilTheMixerGoes) {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", (std::filesystem::temp_directory_path() /
                                           "cranehouse-no-such-folder" / "out.raw")
                                              .string());
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    {
        AudioMixer mixer;
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto warning = mixer.OpenDevice();
            ASSERT_TRUE(warning) << "attempt " << attempt;
            EXPECT_NE(warning->find("no output device"), std::string::npos) << *warning;
            EXPECT_FALSE(mixer.HasDevice());
            EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "attempt " << attempt;
        }
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace engine
