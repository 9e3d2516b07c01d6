/*
 * Holds volume, mute and pause, and stores a new value before raising its event, so a handler that
 * reads the layer back sees the new state. Direct volume writes and tween steps share one tween
 * handle: SetVolume and TweenVolume both kill the running tween first, which leaves one writer at
 * a time.
 */
#include "framework/audio/AudioSettingsLayer.h"

#include "engine/tween/TweenManager.h"
#include "framework/audio/AudioLog.h"
#include "framework/audio/AudioTweens.h"

namespace dravent {

AudioSettingsLayer::~AudioSettingsLayer() {
    // The tween writes into this layer.
    StopTween();
}

void AudioSettingsLayer::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_mute", _mute);
    engine::Field(v, "_volume", _volume);
    engine::Field(v, "_pause", _pause);
}

void AudioSettingsLayer::SetVolume(float volume) {
    StopTween();
    _volume = volume;
    _onVolumeChanged.Raise(volume);
}

void AudioSettingsLayer::SetMute(bool mute) {
    if (mute == _mute) return;
    _mute = mute;
    _onMute.Raise(mute);
}

void AudioSettingsLayer::SetPause(bool pause) {
    if (pause == _pause) return;
    _pause = pause;
    _onPause.Raise(pause);
}

void AudioSettingsLayer::Reset() {
    SetVolume(1);
    SetMute(false);
    SetPause(false);
}

engine::Tween AudioSettingsLayer::TweenVolume(float endValue, float duration) {
    // Stopped before the new start value is read: a fade caught at 0.4 on its way to 1 continues
    // from 0.4 when a tween to 0 is asked for.
    StopTween();
    engine::TweenManager* tweens = CurrentTweens();
    if (!tweens) {
        AudioLog(engine::LogType::Error,
                 "AudioSettingsLayer::TweenVolume: no world is running; volume set to the end "
                 "value at once");
        // Listeners still hear one change, with the end value; the caller gets an empty tween.
        SetVolume(endValue);
        return {};
    }
    _volumeTweener = tweens->VirtualFloat(_volume, endValue, duration, [this](float x) {
        // Past the volume write, which would stop this very tween.
        _volume = x;
        _onVolumeChanged.Raise(x);
    });
    return _volumeTweener;
}

void AudioSettingsLayer::StopTween() {
    if (_volumeTweener.IsActive()) _volumeTweener.Kill();
    _volumeTweener = {};
}

}  // namespace dravent
