#pragma once
#include <cstdint>

namespace engine {

// Source frames per target frame in 32.32 fixed point. Positions are one exact add per frame,
// so frame j sits at j * step wherever a conversion starts: a sound converted in pieces is the
// same, bit for bit, as one converted whole.
uint64_t ResampleStep(int sampleRate, int targetRate);
// The number of frames a sound has at another rate (its length in seconds kept to within one
// frame).
int64_t ResampledFrameCount(int64_t frames, int sampleRate, int targetRate);

// Frames [from, to) of a sound at another rate, by linear interpolation between neighbouring
// source frames, into `out` (interleaved). `in(k)` is the source's k-th sample (all channels) as
// a float; past its last frame the sound holds that frame.
template <int Channels, class Sample>
void ResampleLinear(const Sample& in, int64_t inFrames, uint64_t step, int64_t from, int64_t to,
                    float* out) {
    static_assert(Channels == 1 || Channels == 2);
    constexpr uint64_t kUnit = uint64_t(1) << 32;
    const int64_t last = inFrames - 1;
    if (step == kUnit) {  // the same rate: the samples as they are
        for (int64_t k = from * Channels; k < to * Channels; ++k) *out++ = in(k);
        return;
    }
    uint64_t at = uint64_t(from) * step;
    for (int64_t j = from; j < to; ++j, at += step, out += Channels) {
        const int64_t i = int64_t(at >> 32);
        if (i >= last) {
            for (int c = 0; c < Channels; ++c) out[c] = in(last * Channels + c);
            continue;
        }
        const float t = float(uint32_t(at)) * (1.0f / 4294967296.0f);
        for (int c = 0; c < Channels; ++c) {
            const float a = in(i * Channels + c), b = in((i + 1) * Channels + c);
            out[c] = a + (b - a) * t;
        }
    }
}

}  // namespace engine
