/*
 * Ties the mixer to the world's frames and keeps track of the current listener. The constructor
 * picks how the mixer is driven, OnEndOfFrame advances it, and listeners sign in and out as they
 * are enabled and disabled.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

Audio::Audio(World& world, Output output) : WorldModule(world) {
    if (output == Output::Device) {
        if (auto warning = _mixer.OpenDevice()) world.Log().Warning(*warning);
    } else if (output == Output::FrameClock) {
        _mixer.RunSilent();
    }
}

AudioListener* Audio::Listener() const {
    return _listener.Get();
}

void Audio::SetListener(AudioListener* listener) {
    _listener = listener;
}

void Audio::OnEndOfFrame() {
    // Unscaled time, so the world's time scale does not alter how far sounds advance.
    _mixer.Update(GetWorld().GetTime().UnscaledDeltaTime());
    if (auto stalled = _mixer.TakeStallWarning()) GetWorld().Log().Warning(*stalled);
}

void RegisterAudioComponents(World& world) {
    world.Components().Register<AudioSource>();
    world.Components().Register<AudioListener>();
}

void AudioListener::OnEnable() {
    GetWorld().Module<Audio>().SetListener(this);
}

void AudioListener::OnDisable() {
    Audio& audio = GetWorld().Module<Audio>();
    // If a second listener was enabled after this one, it is the current one and must stay.
    if (audio.Listener() == this) audio.SetListener(nullptr);
}

}  // namespace engine
