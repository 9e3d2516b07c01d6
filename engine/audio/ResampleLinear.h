#pragma once
#include "engine/audio/PcmAudio.h"

namespace engine {

// The same sound at another rate, by linear interpolation between neighbouring frames. The
// length in seconds is kept to within one frame.
PcmAudio ResampleLinear(const PcmAudio& audio, int targetRate);
// The number of frames that gives.
int64_t ResampledFrameCount(int64_t frames, int sampleRate, int targetRate);

}  // namespace engine
