#pragma once
#include "engine/audio/PcmAudio.h"

namespace engine {

// The same sound at another rate, by linear interpolation between neighbouring frames. The
// length in seconds is kept to within one frame.
PcmAudio ResampleLinear(const PcmAudio& audio, int targetRate);

}  // namespace engine
