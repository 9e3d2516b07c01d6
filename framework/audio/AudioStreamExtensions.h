#pragma once
#include <string>

#include "framework/audio/AudioStream.h"

namespace dravent {

// Chainable changes to a stream, which must be an AudioStream. A missing stream is logged
// ("Stream not found.") and handed back as it is.
class AudioStreamExtensions {
public:
    static IAudioStream* SetID(IAudioStream* stream, std::string id);
    static IAudioStream* SetOnComplete(IAudioStream* stream,
                                       AudioStream::CompleteCallback callback);
    static IAudioStream* SetOverrideGroupFlags(IAudioStream* stream, OverrideSettingsFlag flags);
    static IAudioStream* Stop(IAudioStream* stream);

private:
    static AudioStream* Found(IAudioStream* stream);
};

}  // namespace dravent
