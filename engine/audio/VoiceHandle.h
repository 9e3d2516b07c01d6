#pragma once
#include <cstdint>

namespace engine {

// Names one voice of an AudioMixer. The generation changes when the voice is freed, so a handle
// kept past that reads as no voice.
struct VoiceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no voice

    bool IsValid() const { return generation != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

}  // namespace engine
