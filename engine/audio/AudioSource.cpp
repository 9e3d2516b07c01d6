/*
 * Ties a component's saved sound settings to one mixer voice over the component's life. OnCreate
 * takes the voice, enabling may start it, each late tick refreshes its ear gains, disabling stops
 * it and OnDestroy gives it back. Setters store the field first and forward it only if there is a
 * voice, so a source without one keeps its settings and stays quiet.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"

namespace engine {

// Values written through the visitor bypass the setters, so the mixer hears of them only at the
// next PushSettings or Play.
void AudioSource::Reflect(FieldVisitor& v) {
    Field(v, "clip", _clip);
    Field(v, "volume", _volume);
    Field(v, "loop", _loop);
    Field(v, "mute", _mute);
    Field(v, "playOnAwake", _playOnAwake);
    Field(v, "spatialBlend", _spatial.spatialBlend);
    Field(v, "minDistance", _spatial.minDistance);
    Field(v, "maxDistance", _spatial.maxDistance);
}

// Null while the owner is in no world, which callers must allow for.
AudioMixer* AudioSource::Mixer() const {
    World* world = Owner().FindWorld();
    return world ? &world->Module<Audio>().Mixer() : nullptr;
}

void AudioSource::OnCreate() {
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    auto voice = mixer->CreateVoice();
    if (!voice) {
        GetWorld().Log().Error(Owner().Name() +
                               ": no sound for this source: " + voice.ErrorMessage());
        // The voice handle stays null, and the other methods treat that as having nothing to play.
        return;
    }
    _voice = voice.Value();
    mixer->SetClip(_voice, _clip.Get());
    PushSettings();
}

void AudioSource::PushSettings() {
    if (AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer()) {
        mixer->SetVolume(_voice, _volume);
        mixer->SetLoop(_voice, _loop);
        mixer->SetMute(_voice, _mute);
    }
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::SetClip(AudioClip* clip) {
    _clip = clip;
    // Swapping the clip stops the voice; the new one is heard only after another Play.
    if (AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer()) mixer->SetClip(_voice, clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    if (AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer()) mixer->SetVolume(_voice, _volume);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer()) mixer->SetLoop(_voice, loop);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer()) mixer->SetMute(_voice, mute);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || _voice.IsNull())
        return;  // as engines do: a disabled source is silent
    AudioMixer* mixer = Mixer();
    // The clip may have been swapped on the field directly (a load or a copy).
    mixer->SetClip(_voice, _clip.Get());
    PushSettings();
    // Places the sound before it starts, so its first mix does not use gains from an old position.
    OnLateTick();
    mixer->Play(_voice);
}

void AudioSource::Stop() {
    if (AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer()) mixer->Stop(_voice);
}
void AudioSource::Pause() {
    if (AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer()) mixer->Pause(_voice);
}
void AudioSource::UnPause() {
    if (AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer()) mixer->Unpause(_voice);
}
bool AudioSource::IsPlaying() const {
    AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer();
    return mixer && mixer->IsPlaying(_voice);
}
bool AudioSource::IsPaused() const {
    AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer();
    return mixer && mixer->IsPaused(_voice);
}
float AudioSource::Time() const {
    AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer();
    return mixer ? mixer->Position(_voice) : 0;
}

void AudioSource::OnLateTick() {
    if (_voice.IsNull()) return;
    Audio& audio = GetWorld().Module<Audio>();
    // These defaults are what is sent when the blend is 0 or there is no listener.
    StereoGains gains;
    if (_spatial.spatialBlend > 0) {
        if (AudioListener* listener = audio.Listener()) {
            const Transform& ear = listener->GetTransform();
            gains = ComputeSpatialGains(_spatial, GetTransform().Position(), ear.Position(),
                                        ear.Rotation());
        }
    }
    // Sent on each tick, playing or not; the mixer passes on only gains that differ from the last
    // ones.
    audio.Mixer().SetStereoGains(_voice, gains);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (AudioMixer* mixer = _voice.IsNull() ? nullptr : Mixer()) mixer->FreeVoice(_voice);
    // Clearing the handle turns later calls on this source into no-ops.
    _voice = {};
}

}  // namespace engine
