#pragma once
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"

namespace engine {

class AudioListener;

// The world's sound output: one mixer, advanced once per frame; sources play through it and are
// heard from the enabled listener (or flat when there is none).
class Audio final : public WorldModule {
public:
    enum class Output { Device, FrameClock, Deviceless };
    // Device: opens the default output, running silent with one warning when there is none.
    // FrameClock: no output; each frame's time advances the voices, so sounds end with the
    // frames whatever the wall clock does (fixed-frame runs, faster than real time).
    // Deviceless: only explicit MixInto calls advance voices (tests).
    Audio(World& world, Output output = Output::Device);

    AudioMixer& Mixer() { return _mixer; }
    AudioListener* Listener() const;
    void SetListener(AudioListener* listener);

    int Order() const override { return 50; }
    void OnEndOfFrame() override;

private:
    AudioMixer _mixer;
    Ref<AudioListener> _listener;
};

// Registers the audio component types with the world's registry.
void RegisterAudioComponents(World& world);

}  // namespace engine
