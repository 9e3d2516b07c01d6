#include "engine/audio/ResampleLinear.h"

#include <cassert>
#include <cmath>

namespace engine {

PcmAudio ResampleLinear(const PcmAudio& audio, int targetRate) {
    assert(targetRate > 0 && audio.sampleRate > 0);
    if (targetRate == audio.sampleRate) return audio;
    const int channels = audio.channels;
    const int64_t inFrames = audio.FrameCount();
    const int64_t outFrames = std::llround(double(inFrames) * targetRate / audio.sampleRate);
    PcmAudio out;
    out.channels = channels;
    out.sampleRate = targetRate;
    out.samples.resize(size_t(outFrames * channels));
    const double step = double(audio.sampleRate) / targetRate;
    for (int64_t j = 0; j < outFrames; ++j) {
        double at = j * step;
        int64_t i = std::min(int64_t(at), inFrames - 1);
        int64_t next = std::min(i + 1, inFrames - 1);
        float t = float(at - double(i));
        for (int c = 0; c < channels; ++c) {
            float a = audio.samples[size_t(i * channels + c)];
            float b = audio.samples[size_t(next * channels + c)];
            out.samples[size_t(j * channels + c)] = a + (b - a) * t;
        }
    }
    return out;
}

}  // namespace engine
