#include "engine/audio/ResampleLinear.h"

#include <cassert>
#include <cmath>
#include <cstdint>

namespace engine {

int64_t ResampledFrameCount(int64_t frames, int sampleRate, int targetRate) {
    return std::llround(double(frames) * targetRate / sampleRate);
}

PcmAudio ResampleLinear(const PcmAudio& audio, int targetRate) {
    assert(targetRate > 0 && audio.sampleRate > 0);
    if (targetRate == audio.sampleRate) return audio;
    const int channels = audio.channels;
    const int64_t inFrames = audio.FrameCount();
    const int64_t outFrames = ResampledFrameCount(inFrames, audio.sampleRate, targetRate);
    PcmAudio out;
    out.channels = channels;
    out.sampleRate = targetRate;
    out.samples.resize(size_t(outFrames * channels));
    // Positions in 32.32 fixed point: one exact add per frame instead of a multiply and
    // conversions (music is resampled whole at load, and this is much of a cold start).
    const uint64_t step =
        uint64_t(std::llround(double(audio.sampleRate) / targetRate * 4294967296.0));
    const int64_t last = inFrames - 1;
    const float* in = audio.samples.data();
    float* o = out.samples.data();
    uint64_t at = 0;
    if (channels == 1) {  // every shipped clip: a loop the compiler keeps tight
        const uint64_t end = uint64_t(last) << 32;
        int64_t j = 0;
        for (; j < outFrames && at < end; ++j, at += step) {
            const float* a = in + (at >> 32);
            const float t = float(uint32_t(at)) * (1.0f / 4294967296.0f);
            o[j] = a[0] + (a[1] - a[0]) * t;
        }
        for (; j < outFrames; ++j) o[j] = in[last];
        return out;
    }
    for (int64_t j = 0; j < outFrames; ++j, at += step, o += channels) {
        int64_t i = int64_t(at >> 32);
        float t = float(uint32_t(at)) * (1.0f / 4294967296.0f);
        if (i >= last) i = last, t = 0;
        const float* a = in + i * channels;
        const float* b = i < last ? a + channels : a;
        for (int c = 0; c < channels; ++c) o[c] = a[c] + (b[c] - a[c]) * t;
    }
    return out;
}

}  // namespace engine
