/*
 * Supplies a clip's float frames at the playing rate, converting them in pieces as they are asked
 * for. The constructors either take samples already at that rate and mark them all ready, or keep
 * the source and reserve a buffer that Convert fills from the front. Prepare lengthens the
 * converted part under a flag and publishes its new length in _ready.
 */
#include "engine/audio/ClipSamples.h"

#include <algorithm>
#include <cassert>
#include <thread>

#include "engine/audio/ResampleLinear.h"

namespace engine {

ClipSamples::ClipSamples(int channels, std::vector<float> samples)
    : _channels(channels), _source(std::move(samples)) {
    assert(channels == 1 || channels == 2);
    const auto& kept = std::get<std::vector<float>>(_source);
    _frames = int64_t(kept.size()) / channels;
    // Taken once the vector sits in _source, which is not assigned again, so the pointer stays
    // good.
    _data = kept.data();
    _ready.store(_frames, std::memory_order_relaxed);
}

ClipSamples::ClipSamples(PcmAudio source, int targetRate)
    : _channels(source.channels),
      _frames(ResampledFrameCount(source.FrameCount(), source.sampleRate, targetRate)),
      _step(ResampleStep(source.sampleRate, targetRate)) {
    assert(_channels == 1 || _channels == 2);
    if (source.sampleRate == targetRate) {
        _source = std::move(source.samples);
        _data = std::get<std::vector<float>>(_source).data();
        _ready.store(_frames, std::memory_order_relaxed);
        return;
    }
    _source = std::move(source);
    _converted.reset(new float[size_t(_frames * _channels)]);
    _data = _converted.get();
}

// _frames and _step read the source before _source moves it away. That relies on the order in
// which the members are declared.
ClipSamples::ClipSamples(WavCodec::Pcm16 source, int targetRate)
    : _channels(source.channels),
      _frames(ResampledFrameCount(int64_t(source.count) / source.channels, source.sampleRate,
                                  targetRate)),
      _step(ResampleStep(source.sampleRate, targetRate)),
      _source(std::move(source)),
      _converted(new float[size_t(_frames * _channels)]),
      _data(_converted.get()) {
    assert(_channels == 1 || _channels == 2);
}

int64_t ClipSamples::Prepare(int64_t frames) const noexcept {
    int64_t ready = _ready.load(std::memory_order_acquire);
    if (ready >= frames) return ready;
    // Whoever finds the flag taken leaves with what is ready instead of waiting, because the
    // mixing thread must not block.
    if (_converting.exchange(true, std::memory_order_acquire)) return ready;
    // Read again under the flag: another thread may have converted more since the first load.
    ready = _ready.load(std::memory_order_relaxed);
    // With 10000 frames ready and 10002 asked for, the piece runs to 14096, or to the clip's end
    // if that is nearer.
    const int64_t to = std::min(_frames, std::max(frames, ready + kPieceFrames));
    if (ready < to) {
        Convert(ready, to);
        // Released after the samples are written, so a thread that acquires this count also sees
        // them.
        _ready.store(to, std::memory_order_release);
        ready = to;
    }
    _converting.store(false, std::memory_order_release);
    return ready;
}

std::span<const float> ClipSamples::All() const {
    while (Prepare(_frames) < _frames) std::this_thread::yield();
    return {_data, size_t(_frames * _channels)};
}

void ClipSamples::Convert(int64_t from, int64_t to) const noexcept {
    float* out = _converted.get() + from * _channels;
    const auto convert = [&](const auto& in, int64_t inFrames) {
        if (_channels == 1)
            ResampleLinear<1>(in, inFrames, _step, from, to, out);
        else
            ResampleLinear<2>(in, inFrames, _step, from, to, out);
    };
    if (const auto* pcm = std::get_if<PcmAudio>(&_source)) {
        const float* samples = pcm->samples.data();
        convert([samples](int64_t k) { return samples[k]; }, pcm->FrameCount());
    } else if (const auto* stored = std::get_if<WavCodec::Pcm16>(&_source)) {
        convert([stored](int64_t k) { return WavCodec::ToFloat(stored->Sample(size_t(k))); },
                int64_t(stored->count) / _channels);
    }
}

}  // namespace engine
