#pragma once
#include <cstdint>

namespace engine {

class ClipSamples;

// One change to a voice, sent from the main thread to the mixing thread.
struct MixCommand {
    enum class Kind : uint8_t { SetClip, Play, Stop, Pause, Unpause, SetLoop, SetGains, Clear };

    Kind kind = Kind::Stop;
    bool loop = false;     // SetLoop
    uint8_t channels = 0;  // SetClip
    uint32_t voice = 0;
    uint32_t serial = 0;                   // Play: tells this play's reports from earlier ones
    uint32_t frames = 0;                   // SetClip
    const ClipSamples* samples = nullptr;  // SetClip; kept alive by the main thread
    uint64_t step = 0;  // SetClip: clip frames per output frame, 32.32 fixed point
    float left = 0;     // SetGains
    float right = 0;
};

}  // namespace engine
