#pragma once
#include "framework/audio/AudioStream.h"

namespace dravent {

// Hands out builders of pooled streams.
class IAudioStreamManager {
public:
    virtual ~IAudioStreamManager() = default;

    virtual AudioStream::Builder GetStreamBuilder() = 0;
};

}  // namespace dravent
