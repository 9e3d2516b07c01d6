#pragma once
#include "engine/core/Handle.h"

namespace engine {

// Names one voice of an AudioMixer; a handle kept past the voice's freeing reads as no voice.
using VoiceHandle = Handle<struct VoiceTag>;

}  // namespace engine
