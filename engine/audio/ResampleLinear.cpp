/*
 * Works out a rate conversion's step and length, both rounded to nearest: 22050 to 44100 Hz steps
 * by 2^31 and doubles the frames.
 */
#include "engine/audio/ResampleLinear.h"

#include <cassert>
#include <cmath>

namespace engine {

uint64_t ResampleStep(int sampleRate, int targetRate) {
    assert(sampleRate > 0 && targetRate > 0);
    return uint64_t(std::llround(double(sampleRate) / targetRate * 4294967296.0));
}

int64_t ResampledFrameCount(int64_t frames, int sampleRate, int targetRate) {
    return std::llround(double(frames) * targetRate / sampleRate);
}

}  // namespace engine
