#pragma once
#include "engine/core/Event.h"

namespace dravent {

// The read side of a settings layer: volume, mute and pause, and their change events.
class IAudioSettingsLayer {
public:
    virtual ~IAudioSettingsLayer() = default;

    virtual float Volume() const = 0;
    virtual bool Mute() const = 0;
    virtual bool Pause() const = 0;
    // Raised after every volume write, with the new volume.
    virtual engine::Event<float>& OnVolumeChanged() = 0;
    // Raised when the flag changes, with the new flag.
    virtual engine::Event<bool>& OnMute() = 0;
    virtual engine::Event<bool>& OnPause() = 0;
};

}  // namespace dravent
