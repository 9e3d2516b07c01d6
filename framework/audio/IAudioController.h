/*
 * Declares the calls for playing, fading, pausing and querying sounds on three levels: single
 * sources, the music channel and sound effects. Many calls come in pairs, one taking a clip and
 * one taking a name, and the effect calls that take neither carry only the fade and similar
 * settings. There are no default arguments, so each call states its fade. All operations are pure
 * virtual, so an added one must be implemented by each concrete class.
 */
#pragma once
#include <string_view>

#include "engine/tween/Tween.h"

namespace engine {
// Declarations are enough for types used only by pointer or reference; Tween is returned by value,
// so callers need its full definition.
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace engine

namespace dravent {

// The older sound facade: one cross-fading music channel and any number of effect sources,
// addressed by clip or by clip name. Fades take seconds; a fade of 0 sets the volume at once.
// Operations that return no tween or no source (nullptr) had nothing to work on.
class IAudioController {
public:
    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~IAudioController() = default;

    // Effect sources.
    virtual engine::AudioSource* CreateSource(engine::SceneObject& object) = 0;
    virtual bool RemoveSource(engine::AudioSource* source) = 0;
    virtual void RemoveSourceAt(int index) = 0;
    // A string_view does not own its text and need not end in a zero character. An implementation
    // that needs the name after the call, for instance when a fade ends, must copy it.
    virtual engine::AudioSource* FindSource(std::string_view name) = 0;
    // A literal nullptr selects this overload and not the name one, as a pointer conversion ranks
    // above building a string_view. The same holds for the other clip and name pairs.
    virtual engine::AudioSource* FindSource(const engine::AudioClip* clip) = 0;
    // Volume comes before the fade here, but PlaySource takes the fade first. Both are floats, so
    // a swap compiles: volume 0.5 over 2 seconds is (source, 0.5f, 2) here and (clip, source, 2,
    // 0.5f, loop) there.
    virtual engine::Tween SetVolumeSource(engine::AudioSource* source, float volume,
                                          float delayFade) = 0;
    // The clip's length in seconds, 0 when nothing was started.
    virtual float PlaySource(std::string_view name, engine::AudioSource* source, float delayFade,
                             float volume, bool loop) = 0;
    // The clip is not const, unlike in the look-ups, because AudioSource::SetClip takes a mutable
    // clip.
    virtual float PlaySource(engine::AudioClip* clip, engine::AudioSource* source, float delayFade,
                             float volume, bool loop) = 0;
    virtual void PauseSource(engine::AudioSource* source, float delayFade) = 0;
    virtual void UnPauseSource(engine::AudioSource* source, float delayFade, bool loop) = 0;
    virtual void StopSource(engine::AudioSource* source, float delayFade) = 0;

    // Music.
    virtual void PlayMusic(engine::AudioClip* clip, float delayFade) = 0;
    virtual void PlayMusic(std::string_view name, float delayFade) = 0;
    virtual void PlayOrUnPauseMusic(engine::AudioClip* clip, float delayFade) = 0;
    virtual void PlayOrUnPauseMusic(std::string_view name, float delayFade) = 0;
    virtual void PlayMusicIfNotPlaying(engine::AudioClip* clip, float delayFade) = 0;
    // Only the name form returns a number; the clip form above returns nothing, so the two are not
    // interchangeable where the result is used.
    virtual float PlayMusicIfNotPlaying(std::string_view name, float delayFade) = 0;
    virtual void PauseMusic(float delayFade) = 0;
    virtual void UnPauseMusic(float delayFade) = 0;
    virtual void StopMusic(float delayFade) = 0;
    // The queries are not const members, so code holding a const reference to the controller
    // cannot call them.
    virtual engine::AudioClip* GetMusicClip() = 0;
    virtual bool IsMusicClip(const engine::AudioClip* clip) = 0;
    virtual bool IsMusicClip(std::string_view name) = 0;
    virtual bool IsMusicPaused() = 0;
    virtual bool IsMusicPaused(const engine::AudioClip* clip) = 0;
    virtual bool IsMusicPaused(std::string_view name) = 0;
    virtual bool IsMusicPlaying() = 0;
    virtual bool IsMusicPlaying(const engine::AudioClip* clip) = 0;
    virtual bool IsMusicPlaying(std::string_view name) = 0;
    virtual engine::Tween SetMusicVolume(float volume, float delayFade) = 0;
    virtual float GetMusicVolume() = 0;
    virtual float GetMusicSourceVolume() = 0;

    // Sound effects.
    virtual float Play(engine::AudioClip* clip, float delayFade, bool loop) = 0;
    virtual float Play(std::string_view name, float delayFade, bool loop) = 0;
    // Returns nothing, unlike Play, so a caller that needs Play's number has to call Play itself.
    virtual void PlayOrUnPause(engine::AudioClip* clip, float delayFade, bool loop) = 0;
    virtual void PlayOrUnPause(std::string_view name, float delayFade, bool loop) = 0;
    virtual void PlayIfNotPlaying(engine::AudioClip* clip, float delayFade, bool loop) = 0;
    virtual void PlayIfNotPlaying(std::string_view name, float delayFade, bool loop) = 0;
    // Without a clip or name there is no result; the two forms below return a bool.
    virtual void Pause(float delayFade) = 0;
    virtual bool Pause(const engine::AudioClip* clip, float delayFade) = 0;
    virtual bool Pause(std::string_view name, float delayFade) = 0;
    // The loop setting has to be passed again when resuming, here and in UnPauseSource, whereas
    // UnPauseMusic takes only a fade.
    virtual void UnPause(float delayFade, bool loop) = 0;
    virtual bool UnPause(const engine::AudioClip* clip, float delayFade, bool loop) = 0;
    virtual bool UnPause(std::string_view name, float delayFade, bool loop) = 0;
    virtual void Stop(float delayFade) = 0;
    virtual bool Stop(const engine::AudioClip* clip, float delayFade) = 0;
    virtual bool Stop(std::string_view name, float delayFade) = 0;
    virtual bool IsSoundPlaying(const engine::AudioClip* clip) = 0;
    virtual bool IsSoundPlaying(std::string_view name) = 0;
    virtual bool IsSoundPlaying() = 0;
    virtual bool IsSoundPaused(const engine::AudioClip* clip) = 0;
    virtual bool IsSoundPaused(std::string_view name) = 0;
    // This form gives no tween to attach callbacks to; the clip and name forms return one.
    virtual void SetVolume(float volume, float delayFade) = 0;
    virtual engine::Tween SetVolume(const engine::AudioClip* clip, float volume,
                                    float delayFade) = 0;
    virtual engine::Tween SetVolume(std::string_view name, float volume, float delayFade) = 0;
    virtual float GetSourceVolume(const engine::AudioClip* clip) = 0;
    virtual float GetSourceVolume(std::string_view name) = 0;
};

}  // namespace dravent
