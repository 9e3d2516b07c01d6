// Mixing cost: one device buffer (1024 frames) with 16 voices playing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace {

// Measures how long AudioMixer takes to fill one buffer while sixteen looping voices play
// generated sine clips. The clips, voices and output buffer are set up before the timed loop, so
// that loop contains just the MixInto call and the barriers around its result.
constexpr int kFrames = 1024;
constexpr int kVoices = 16;

// range(0): clip rate (48000 mixes frame for frame, others interpolate); range(1): channels.
void MixSixteenVoices(benchmark::State& state) {
    const int rate = int(state.range(0));
    const int channels = int(state.range(1));
    engine::AudioMixer mixer(48000, 32);
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    for (int v = 0; v < kVoices; ++v) {
        // Samples are interleaved, so a second at 44100 Hz in stereo takes 88200 floats.
        std::vector<float> samples(size_t(rate * channels));  // one second
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.05f * std::sin(0.01f * float(i * (v + 1)));
        clips.push_back(
            std::make_unique<engine::AudioClip>("tone", channels, rate, std::move(samples)));
        engine::VoiceHandle voice = mixer.CreateVoice().Value();
        mixer.SetClip(voice, clips.back().get());
        // A one-second clip spans about 47 buffers (48000 / 1024); without looping, later
        // iterations would mix voices that had ended.
        mixer.SetLoop(voice, true);
        mixer.SetVolume(voice, 0.5f);
        mixer.SetStereoGains(voice, {1.0f, 0.7f});
        mixer.Play(voice);
    }
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        mixer.MixInto(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // An item is one frame of one voice: 1024 * 16 = 16384 per buffer.
    state.SetItemsProcessed(state.iterations() * kFrames * kVoices);
}
BENCHMARK(MixSixteenVoices)
    ->ArgNames({"clipRate", "channels"})
    ->Args({48000, 1})
    ->Args({48000, 2})
    ->Args({22050, 1})
    ->Args({44100, 2})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
