#pragma once
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "framework/audio/IAudioSettingsLayer.h"

namespace dravent {

// Volume, mute and pause of one sound, one group or the whole application, with change events.
// Whoever listens re-applies its sound when the layer changes. The volume is not clamped here;
// sources clamp what they are given.
class AudioSettingsLayer final : public IAudioSettingsLayer {
public:
    AudioSettingsLayer() = default;
    // Listeners and the running tween hold this address.
    AudioSettingsLayer(const AudioSettingsLayer&) = delete;
    AudioSettingsLayer& operator=(const AudioSettingsLayer&) = delete;
    ~AudioSettingsLayer() override;

    void Reflect(engine::FieldVisitor& v);

    float Volume() const override { return _volume; }
    bool Mute() const override { return _mute; }
    bool Pause() const override { return _pause; }
    engine::Event<float>& OnVolumeChanged() override { return _onVolumeChanged; }
    engine::Event<bool>& OnMute() override { return _onMute; }
    engine::Event<bool>& OnPause() override { return _onPause; }

    // Stops a running volume tween where it is, stores the volume and raises OnVolumeChanged,
    // also when the volume does not change.
    void SetVolume(float volume);
    // Raise only on a change; the volume tween goes on.
    void SetMute(bool mute);
    void SetPause(bool pause);
    // Volume 1 (always raised), then unmuted and unpaused (raised only if they were set).
    void Reset();
    // Animates the volume from where it is, raising OnVolumeChanged at every step; any later
    // volume write, StopTween, Reset or TweenVolume ends it where it is. The caller may add
    // callbacks or options to the returned tween.
    engine::Tween TweenVolume(float endValue, float duration);
    void StopTween();

    bool IsTweening() const { return _volumeTweener.IsActive(); }

private:
    bool _mute = false;
    float _volume = 1;
    bool _pause = false;
    engine::Tween _volumeTweener;
    engine::Event<float> _onVolumeChanged;
    engine::Event<bool> _onMute;
    engine::Event<bool> _onPause;
};

}  // namespace dravent
