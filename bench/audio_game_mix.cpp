// What the game's sound costs: one second of audio mixed with the music loop and 8 effects
// playing (the shipped clips, converted to the mixer's rate at load as the game does), in device
// buffers of 1024 frames, with an effect restarted every 1/60 s as play would. Against the bare
// thing: the same clips summed into a stereo buffer by a plain loop with inline gains.
// Allocations are counted inside the mix calls only: they are all the audio thread runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/Goals.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace {

constexpr int kRate = engine::AudioMixer::kDefaultSampleRate;
constexpr int kBuffer = engine::AudioMixer::kDeviceBufferFrames;
constexpr int kSecondBuffers = (kRate + kBuffer - 1) / kBuffer;
constexpr int kFramesPerGameFrame = kRate / 60;
// A second of audio may take this share of one core: 0.5 % leaves the game its frames.
constexpr double kGoalMsPerSecond = 5.0;
constexpr double kGoalRatio = 2.0;

const char* const kEffects[] = {"block_thud",    "block_good",  "block_perfect_3",
                                "block_release", "crane_swing", "structure_finished",
                                "furniture_pop", "win_fanfare"};

std::string AssetPath(const std::string& name) {
    return std::string(CRANEHOUSE_BENCH_ASSETS) + "/audio/" + name + ".wav";
}

struct GameClips {
    std::vector<std::unique_ptr<engine::AudioClip>> clips;  // music first
    GameClips() {
        clips.push_back(engine::AudioClip::Load(AssetPath("music_calm"), kRate).Value());
        for (const char* effect : kEffects)
            clips.push_back(engine::AudioClip::Load(AssetPath(effect), kRate).Value());
    }
};

GameClips& Clips() {
    static GameClips clips;
    return clips;
}

double gMixerMs = 0, gBareMs = 0;

void Record() {
    if (gMixerMs <= 0 || gBareMs <= 0) return;
    benchsupport::Goal("mixer: a second of music + 8 effects / bare summing loop",
                       gMixerMs / gBareMs, kGoalRatio, "x");
}

void BM_MixerSecondOfGameAudio(benchmark::State& state) {
    GameClips& clips = Clips();
    engine::AudioMixer mixer(kRate, 32);
    std::vector<engine::VoiceHandle> voices;
    for (size_t i = 0; i < clips.clips.size(); ++i) {
        engine::VoiceHandle voice = mixer.CreateVoice().Value();
        mixer.SetClip(voice, clips.clips[i].get());
        mixer.SetLoop(voice, true);  // every sound lasts the whole second
        mixer.SetVolume(voice, i == 0 ? 1.0f : 0.65f);
        mixer.Play(voice);
        voices.push_back(voice);
    }
    std::vector<float> out(2 * kBuffer);
    uint64_t mixAllocations = 0;
    int restart = 0;
    for (auto _ : state) {
        int sinceRestart = 0;
        for (int b = 0; b < kSecondBuffers; ++b) {
            sinceRestart += kBuffer;
            // The main thread's side between buffers: a landing restarts an effect.
            for (; sinceRestart >= kFramesPerGameFrame; sinceRestart -= kFramesPerGameFrame) {
                mixer.Play(voices[1 + size_t(restart++ % 8)]);
                mixer.Update(0);
            }
            const uint64_t before = benchsupport::HeapAllocations();
            mixer.MixInto(out.data(), kBuffer);
            mixAllocations += benchsupport::HeapAllocations() - before;
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["allocs/s of audio"] =
        double(mixAllocations) / double(std::max<int64_t>(state.iterations(), 1));
    benchsupport::Goal("allocations on the audio thread per second of audio",
                       double(mixAllocations) / double(std::max<int64_t>(state.iterations(), 1)), 0,
                       "");
    // Set after the run from Google Benchmark's own timing, in Record().
    state.SetItemsProcessed(state.iterations());
}

void BM_BareSumSecondOfGameAudio(benchmark::State& state) {
    GameClips& clips = Clips();
    std::vector<size_t> at(clips.clips.size(), 0);
    std::vector<float> out(2 * kBuffer);
    for (auto _ : state) {
        for (int b = 0; b < kSecondBuffers; ++b) {
            std::fill(out.begin(), out.end(), 0.0f);
            for (size_t c = 0; c < clips.clips.size(); ++c) {
                const auto samples = clips.clips[c]->Samples();
                const float gain = c == 0 ? 1.0f : 0.65f;
                for (int f = 0; f < kBuffer; ++f) {
                    const float s = gain * samples[at[c]];
                    out[2 * size_t(f)] += s;
                    out[2 * size_t(f) + 1] += s;
                    if (++at[c] == samples.size()) at[c] = 0;
                }
            }
            for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// Milliseconds of CPU per second of audio, from Google Benchmark's report.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double ms =
                run.GetAdjustedCPUTime() * (run.time_unit == benchmark::kMicrosecond ? 1e-3 : 1.0);
            if (run.benchmark_name().find("BM_MixerSecondOfGameAudio") == 0) {
                gMixerMs = ms;
                benchsupport::Goal("mixer: CPU per second of music + 8 effects", ms,
                                   kGoalMsPerSecond, "ms");
            } else if (run.benchmark_name().find("BM_BareSumSecondOfGameAudio") == 0) {
                gBareMs = ms;
            }
        }
        Record();
        ConsoleReporter::ReportRuns(runs);
    }
};

BENCHMARK(BM_MixerSecondOfGameAudio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSumSecondOfGameAudio)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    benchsupport::PrintGoals();
    return 0;
}
