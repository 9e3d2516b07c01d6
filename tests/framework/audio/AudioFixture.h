#pragma once
// A world with a deviceless mixer (the test advances the sound by mixing), tone clips, the
// framework's audio services on demand and a record of the warnings and errors logged.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "support/WorldFixture.h"

namespace audiotest {

class AudioFixture : public enginetest::WorldFixture {
protected:
    static constexpr int kRate = engine::AudioMixer::kDefaultSampleRate;
    static constexpr float kTone = 0.5f;  // every sample of a test clip

    AudioFixture() {
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            if (m.type != engine::LogType::Info) logged.push_back(m.text);
        });
    }

    engine::AudioMixer& Mixer() { return audio.Mixer(); }

    engine::AudioClip& Clip(std::string name, float seconds = 0.05f) {
        clips.push_back(std::make_unique<engine::AudioClip>(
            std::move(name), 1, kRate, std::vector<float>(size_t(seconds * kRate), kTone)));
        return *clips.back();
    }
    engine::AudioSource& Source(const char* name = "speaker") {
        return Make(name).AddComponent<engine::AudioSource>();
    }

    // Advances every voice by `frames` and gives the left channel's last sample, after the
    // mixer's volume glide has settled.
    float MixLevel(int frames = 1024) {
        std::vector<float> out(size_t(frames) * 2);
        Mixer().MixInto(out.data(), frames);
        return out[out.size() - 2];
    }
    // Plays every voice past the end of the test clips, then runs a frame so streams see it.
    void PlayOut() {
        MixLevel(kRate / 5);
        Frames(1);
    }
    bool Logged(const std::string& text) const {
        for (const auto& line : logged)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    engine::Audio& audio = world.AddModule<engine::Audio>(engine::Audio::Output::Deviceless);
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    std::vector<std::string> logged;
};

}  // namespace audiotest
