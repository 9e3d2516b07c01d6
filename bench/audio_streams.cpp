// A pooled stream's whole life (take, configure, play, stop, back to the pool), and one master
// volume change reaching every subscribed stream.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioStream.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/audio/AudioVolumeManager.h"

namespace {

using namespace engine;

// Sets up a deviceless world with the group, volume and stream managers, then times two paths
// through them: starting and stopping a pooled stream, and pushing a new master volume to its
// subscribers. Both benchmarks queue voice changes that no device consumes, so they call Drain at
// intervals to have the mixer take them in.
struct Services {
    World world;
    AudioClip clip{"tone", 1, AudioMixer::kDefaultSampleRate, std::vector<float>(4800, 0.5f)};
    dravent::AudioVolumeManager* master = nullptr;
    dravent::AudioStreamManager* player = nullptr;

    // Deviceless: the mixer takes in the queued voice changes only when mixing.
    void Drain() {
        // Sixteen stereo frames are enough, since the mix is run for its side effect and the
        // samples are thrown away.
        float out[2 * 16];
        world.FindModule<Audio>()->Mixer().MixInto(out, 16);
    }

    Services() {
        world.Log().SetStderrLevel(LogType::Error);
        world.AddModule<Audio>(Audio::Output::Deviceless);
        world.CreateObject("AudioGroupManager").AddComponent<dravent::AudioGroupManager>();
        master =
            &world.CreateObject("AudioVolumeManager").AddComponent<dravent::AudioVolumeManager>();
        player = &world.CreateObject("AudioPlayer").AddComponent<dravent::AudioStreamManager>();
    }
};

void BM_PooledStreamPlayAndStop(benchmark::State& state) {
    Services services;
    unsigned n = 0;
    for (auto _ : state) {
        auto* stream = dynamic_cast<dravent::AudioStream*>(
            dravent::AudioStream::GetBuilder().SetClip(&services.clip).SetVolume(0.5f).Play());
        stream->Stop();
        // The mask is true on every 64th pass, which spreads the cost of a drain over 64 play and
        // stop pairs.
        if ((++n & 63) == 0) services.Drain();
    }
    // A stream that failed to return after Stop would force the pool to add another, so a changed
    // count invalidates the timing.
    if (services.player->StreamPool()->Count() != 10) state.SkipWithError("the pool grew");
}
BENCHMARK(BM_PooledStreamPlayAndStop);

void BM_MasterVolumeChange(benchmark::State& state) {
    Services services;
    const int playing = int(state.range(0));
    for (int i = 0; i < playing; ++i)
        dravent::AudioStream::GetBuilder().SetClip(&services.clip).SetLoop(true).Play();
    float volume = 0;
    unsigned n = 0;
    for (auto _ : state) {
        // The volume climbs by 0.1 to about 0.6 and then drops back to 0.1, so consecutive calls
        // never pass the same value.
        volume = volume > 0.5f ? 0.1f : volume + 0.1f;
        services.master->Settings().SetVolume(volume);
        if ((++n & 15) == 0) services.Drain();
    }
    state.counters["streams"] = double(services.master->Settings().OnVolumeChanged().Count());
}
BENCHMARK(BM_MasterVolumeChange)->Arg(0)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
