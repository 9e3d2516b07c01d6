#pragma once
#include <span>

#include "engine/audio/PcmAudio.h"

namespace synth {

struct GameSound {
    const char* fileName;
    engine::PcmAudio (*make)();
};

// Every sound the game ships, in the order they are written.
std::span<const GameSound> GameSounds();

}  // namespace synth
