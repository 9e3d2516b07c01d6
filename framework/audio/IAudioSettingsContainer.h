#pragma once
#include "framework/audio/IAudioSettingsLayer.h"

namespace dravent {

// Anything that owns a settings layer: a group, a stream, the master volume service.
class IAudioSettingsContainer {
public:
    virtual ~IAudioSettingsContainer() = default;

    virtual IAudioSettingsLayer& Settings() = 0;
};

}  // namespace dravent
