#pragma once
#include <string>

#include "framework/audio/IAudioSettingsContainer.h"
#include "framework/audio/OverrideSettingsFlag.h"

namespace engine {
class AudioClip;
}

namespace dravent {

class IAudioGroup;

// One playing sound: a source, its own settings layer, the group it belongs to.
class IAudioStream : public IAudioSettingsContainer {
public:
    virtual const std::string& ID() const = 0;
    virtual bool Loop() const = 0;
    virtual engine::AudioClip* Clip() const = 0;
    virtual IAudioGroup* Group() const = 0;
    virtual OverrideSettingsFlag OverrideGroupFlags() const = 0;
};

}  // namespace dravent
