#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Decoded sound: float samples in [-1, 1], interleaved when stereo.
struct PcmAudio {
    int channels = 1;
    int sampleRate = 0;
    std::vector<float> samples;

    int64_t FrameCount() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
};

}  // namespace engine
