/*
 * Holds the playback settings of one sound and the handle of the mixer voice that sounds it. The
 * spatial setters only store into the shared SpatialSettings, so a new value is heard once gains
 * are next computed from it. The lifecycle overrides and the playback calls work on that same
 * single voice handle.
 */
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/SpatialGains.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/core/Component.h"

namespace engine {

class Audio;
class AudioMixer;

// Plays one clip at a time on its own voice. Disabling stops it; destroying frees the voice.
class AudioSource final : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    void Reflect(FieldVisitor& v) override;

    AudioClip* Clip() const { return _clip.Get(); }
    void SetClip(AudioClip* clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return _playOnAwake; }
    // Only recorded; setting it starts nothing by itself.
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    float SpatialBlend() const { return _spatial.spatialBlend; }
    // Stored as given: ComputeSpatialGains clamps it to 0..1 and reads a non-finite blend as 0.
    void SetSpatialBlend(float blend) { _spatial.spatialBlend = blend; }
    float MinDistance() const { return _spatial.minDistance; }
    void SetMinDistance(float d) { _spatial.minDistance = d; }
    float MaxDistance() const { return _spatial.maxDistance; }
    void SetMaxDistance(float d) { _spatial.maxDistance = d; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip.
    float Time() const;
    // Asks only whether the handle is null, not whether the voice is sounding.
    bool HasVoice() const { return !_voice.IsNull(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnLateTick() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioMixer* Mixer() const;
    void PushSettings();

    Ref<AudioClip> _clip;
    float _volume = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = false;
    SpatialSettings _spatial;
    VoiceHandle _voice;
};

}  // namespace engine
