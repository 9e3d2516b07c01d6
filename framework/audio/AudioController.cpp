/*
 * Runs one current music source and a list of effect sources, fading both with tweens on the
 * source's volume. An effect gets its own source, listed in _audioSourcesList until OnTick finds
 * it finished or a stop removes it; a paused one is also in _pausedSourcesList, which keeps OnTick
 * from taking it for finished. Plays, pauses, stops and volume changes all pass through
 * SetVolumeSource, which completes the source's earlier tweens before starting a new one. Volumes
 * come from the DataManager's container, which OnTick reads again on each run.
 */
#include "framework/audio/AudioController.h"

#include <limits>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/tween/TweenManager.h"
#include "framework/audio/AudioClipAssets.h"
#include "framework/audio/AudioLog.h"
#include "framework/audio/AudioTweens.h"
#include "framework/data/DataManager.h"
#include "framework/util/ServiceInstance.h"
#include "game/contracts/DataContainer.h"

namespace dravent {

namespace {

void NoClipReceived() {
    AudioLog(engine::LogType::Error, "No clip received");
}

// A volume not above the smallest positive float (NaN included) mutes.
bool MutedAt(float volume) {
    // Written as a negated "greater than" because comparisons with NaN are false: `volume <=
    // limit` would leave NaN unmuted.
    return !(volume > std::numeric_limits<float>::denorm_min());
}

void SetMuteIfDifferent(engine::AudioSource& source, bool mute) {
    if (source.Mute() != mute) source.SetMute(mute);
}

bool HasClipNamed(const engine::AudioSource* source, std::string_view name) {
    // A source without a clip matches no name, not even an empty one.
    return source && source->Clip() && source->Clip()->Name() == name;
}

}  // namespace

IAudioController* AudioController::Instance() {
    return _instance;
}

// Life.

void AudioController::OnCreate() {
    // When the claim is refused, this component sets up neither a music source nor a sound
    // container.
    if (!ServiceInstance::Claim(_instance, *this)) return;
    _musicContainerGO = &Owner();
    auto& music = Owner().AddComponent<engine::AudioSource>();
    music.SetLoop(true);
    _musicVolume = StoredMusicVolume();
    music.SetVolume(_musicVolume);
    _musicSource = &music;
    MakeSoundContainer();
}

void AudioController::OnDestroy() {
    ServiceInstance::Release(_instance, *this);
}

void AudioController::MakeSoundContainer() {
    engine::SceneObject& container = GetWorld().CreateObject(std::string(kSoundContainerName));
    GetWorld().KeepAcrossScenes(container);
    _audioContainerGO = &container;
}

engine::SceneObject& AudioController::EffectContainer() {
    // Made again on demand when the reference reads empty, so callers can rely on getting a live
    // object.
    if (!_audioContainerGO) MakeSoundContainer();
    return *_audioContainerGO;
}

engine::AudioSource* AudioController::NewEffectSource() {
    return CreateSource(EffectContainer());
}

game::DataContainer* AudioController::Data() {
    if (IDataManager* data = DataManager::Instance()) return &data->DataContainer();
    // OnTick comes through here on each run, so the flag keeps the warning from flooding the log.
    if (!_warnedNoData) {
        _warnedNoData = true;
        AudioLog(engine::LogType::Warning,
                 Owner().Name() +
                     ": AudioController: no DataManager is running; the stored volumes read as "
                     "0 and music volume changes are not stored");
    }
    return nullptr;
}

float AudioController::StoredSoundVolume() {
    game::DataContainer* data = Data();
    return data ? data->VolumeSound() : 0.0f;
}

float AudioController::StoredMusicVolume() {
    game::DataContainer* data = Data();
    return data ? data->VolumeMusic() : 0.0f;
}

void AudioController::OnTick() {
    const float soundVolume = StoredSoundVolume();
    // Refreshed from the store so that later music fades aim at the current setting. Only the mute
    // is applied to the music here; its level is written by the fades and SetMusicVolume.
    _musicVolume = StoredMusicVolume();
    if (engine::AudioSource* music = _musicSource.Get())
        SetMuteIfDifferent(*music, MutedAt(_musicVolume));

    // By index: a removal moves the next source into this place, which is then visited.
    for (size_t i = 0; i < _audioSourcesList.size();) {
        engine::AudioSource* source = _audioSourcesList[i].Get();
        // Finished means gone, or back at time 0, silent and not listed as paused. The paused list
        // matters for a sound paused at its very start, which otherwise looks the same as one that
        // has ended.
        const bool finished =
            !source || (source->Time() == 0 && !source->IsPlaying() && !IsListedPaused(source));
        if (finished) {
            RemoveSourceAt(int(i));
            continue;
        }
        if (source->Volume() != soundVolume) source->SetVolume(soundVolume);
        SetMuteIfDifferent(*source, MutedAt(soundVolume));
        ++i;
    }
}

void AudioController::OnSceneLoadStartedHandler(game::SceneName) {
    // Stop has to come before the clears, since it walks the list to find the sources. A
    // completion that runs after the clears still destroys its source, because RemoveSource
    // doesn't need it to be listed.
    Stop(0);
    _audioSourcesList.clear();
    _pausedSourcesList.clear();
}

void AudioController::OnSceneLoadEndedHandler(LoadSceneResult, game::SceneName) {
    MakeSoundContainer();
}

// Clips.

engine::AudioClip* AudioController::GetClip(std::string_view name) {
    // The clip loader names a clip after its file without folder or extension, and the lookups by
    // name compare with that. "click" therefore serves both for loading and for finding the source
    // later; a name with a folder would match no source.
    if (name.empty() || name.find('/') != name.npos) {
        AudioLog(engine::LogType::Error, "AudioController::GetClip: '" + std::string(name) +
                                             "' is not a clip name (a file name in " +
                                             std::string(kClipFolder) + ", without folders)");
        return nullptr;
    }
    engine::AssetDatabase* assets = GetWorld().FindModule<engine::AssetDatabase>();
    if (!assets) {
        AudioLog(engine::LogType::Error, "AudioController::GetClip: no asset database; clip '" +
                                             std::string(name) + "' cannot be loaded");
        return nullptr;
    }
    // The loader is registered on first use and once per database; remembering which one means
    // that a different database gets its own registration.
    if (_clipLoaderOn != assets) {
        RegisterAudioClipLoader(*assets);
        _clipLoaderOn = assets;
    }
    auto clip = assets->Load<engine::AudioClip>(std::string(kClipFolder) + std::string(name));
    if (!clip) {
        AudioLog(engine::LogType::Error, "AudioController::GetClip: " + clip.ErrorMessage());
        return nullptr;
    }
    return clip.Value().Get();
}

// Effect sources.

engine::AudioSource* AudioController::CreateSource(engine::SceneObject& object) {
    auto& source = object.AddComponent<engine::AudioSource>();
    // Listed from creation, before it has a clip. The list holds Refs, so an entry reads as empty
    // once its source is destroyed elsewhere.
    _audioSourcesList.emplace_back(&source);
    return &source;
}

void AudioController::EraseFirst(SourceList& list, const engine::AudioSource* source) {
    auto it = std::find_if(list.begin(), list.end(),
                           [source](const auto& s) { return s.Get() == source; });
    if (it != list.end()) list.erase(it);
}

// Destroys the source whether or not it was listed; the result only tells if it was. A null source
// does nothing and returns false.
bool AudioController::RemoveSource(engine::AudioSource* source) {
    if (!source) return false;
    EraseFirst(_pausedSourcesList, source);
    auto it = std::find_if(_audioSourcesList.begin(), _audioSourcesList.end(),
                           [source](const auto& s) { return s.Get() == source; });
    const bool listed = it != _audioSourcesList.end();
    if (listed) _audioSourcesList.erase(it);
    GetWorld().Destroy(source);
    return listed;
}

void AudioController::RemoveSourceAt(int index) {
    if (index < 0 || size_t(index) >= _audioSourcesList.size()) {
        AudioLog(engine::LogType::Error, "AudioController::RemoveSourceAt: index " +
                                             std::to_string(index) + " is outside the " +
                                             std::to_string(_audioSourcesList.size()) + " sources");
        return;
    }
    // Copied out because the erase below removes the list's own entry, and the source is still
    // needed to clear its paused entry and destroy it.
    engine::Ref<engine::AudioSource> source = _audioSourcesList[size_t(index)];
    _audioSourcesList.erase(_audioSourcesList.begin() + index);
    if (source) {
        EraseFirst(_pausedSourcesList, source.Get());
        GetWorld().Destroy(source.Get());
    } else {
        // Destroyed elsewhere: its paused entries read as empty too.
        std::erase_if(_pausedSourcesList, [](const auto& s) { return !s; });
    }
}

engine::AudioSource* AudioController::FindSource(std::string_view name) {
    // New sources are appended, so with a clip playing twice the oldest source is the match. The
    // calls by name or clip act on that one alone.
    for (const auto& source : _audioSourcesList)
        if (HasClipNamed(source.Get(), name)) return source.Get();
    return nullptr;
}

engine::AudioSource* AudioController::FindSource(const engine::AudioClip* clip) {
    // A null clip matches the first live source that holds no clip.
    for (const auto& source : _audioSourcesList)
        if (source && source->Clip() == clip) return source.Get();
    return nullptr;
}

// Callers make sure the source isn't null: entries of destroyed sources read as null too and would
// match it.
bool AudioController::IsListedPaused(const engine::AudioSource* source) const {
    return std::any_of(_pausedSourcesList.begin(), _pausedSourcesList.end(),
                       [source](const auto& s) { return s.Get() == source; });
}

template <class Action>
void AudioController::ForEachSource(Action action) {
    // A snapshot: completing fades may remove sources while this runs.
    const SourceList sources = _audioSourcesList;
    // The test is made again at each step, since an action on one source can destroy another that
    // the snapshot still lists.
    for (const auto& source : sources)
        if (source) action(source.Get());
}

// Starts the fade from the source's present volume and returns the tween, so that callers can hang
// their pause or removal on its completion. Without a source it logs and returns an empty tween,
// on which callers still chain OnComplete.
engine::Tween AudioController::SetVolumeSource(engine::AudioSource* source, float volume,
                                               float delayFade) {
    if (!source) {
        NoClipReceived();
        return {};
    }
    // Applies an immediate change directly rather than leaving it to the tween of length 0 below.
    if (delayFade == 0) source->SetVolume(volume);
    engine::TweenManager& tweens = TweensOf(GetWorld());
    // Pending pauses and removals of this source happen now, before the new fade.
    tweens.KillAll(*source, true);
    // SetTarget ties the fade to its source; the KillAll of a later call finds it by that target.
    return tweens
        .To<float>([source] { return source->Volume(); },
                   [source](float v) { source->SetVolume(v); }, volume, delayFade)
        .SetTarget(source);
}

float AudioController::PlaySource(std::string_view name, engine::AudioSource* source,
                                  float delayFade, float volume, bool loop) {
    return PlaySource(GetClip(name), source, delayFade, volume, loop);
}

// Returns the clip's length, or 0 when the clip or the source is missing. The fade starts from
// whatever volume the source has: SwitchMusic hands over a source at 0, so music rises from
// silence.
float AudioController::PlaySource(engine::AudioClip* clip, engine::AudioSource* source,
                                  float delayFade, float volume, bool loop) {
    if (!clip || !source) {
        NoClipReceived();
        return 0;
    }
    source->SetLoop(loop);
    source->SetClip(clip);
    source->Play();
    SetVolumeSource(source, volume, delayFade);
    return clip->Length();
}

void AudioController::PauseSource(engine::AudioSource* source, float delayFade) {
    if (!source) {
        NoClipReceived();
        return;
    }
    // Listed when the fade begins, not when it ends. With a fade of 2 seconds, IsSoundPaused
    // answers true from the start while the sound is still dying away.
    _pausedSourcesList.emplace_back(source);
    // The source may be destroyed before the fade completes, so the callback holds a Ref and tests
    // it.
    engine::Ref<engine::AudioSource> ref(source);
    SetVolumeSource(source, 0, delayFade).OnComplete([ref] {
        if (ref) ref->Pause();
    });
}

void AudioController::UnPauseSource(engine::AudioSource* source, float delayFade, bool) {
    if (!source) {
        NoClipReceived();
        return;
    }
    // Off the paused list, the source is again subject to OnTick's finished test.
    EraseFirst(_pausedSourcesList, source);
    source->UnPause();
    SetVolumeSource(source, 1, delayFade);
}

void AudioController::StopSource(engine::AudioSource* source, float delayFade) {
    // Either object may be gone by the time the fade completes; removal needs both. A null source
    // leaves `ref` empty, so the callback does nothing.
    engine::Ref<AudioController> self(this);
    engine::Ref<engine::AudioSource> ref(source);
    SetVolumeSource(source, 0, delayFade).OnComplete([self, ref] {
        if (self && ref) self->RemoveSource(ref.Get());
    });
}

// Music.

engine::AudioSource* AudioController::SwitchMusic(float delayFade) {
    _isMusicPaused = false;
    // Kept aside because _musicSource is about to point at the new source, while the delayed
    // destruction below still needs the old one.
    engine::Ref<engine::AudioSource> old = _musicSource;
    // Must run before _musicSource is replaced, as it acts on the current source. With delayFade 2
    // the old music sinks to 0 over 2 seconds and is then destroyed, while PlaySource raises the
    // new source from 0 over the same 2 seconds.
    StopMusic(delayFade);
    TweensOf(GetWorld()).DelayedCall(delayFade, [old] {
        if (old) old->GetWorld().Destroy(old.Get());
    });
    if (!_musicContainerGO) _musicContainerGO = &Owner();
    auto& music = _musicContainerGO->AddComponent<engine::AudioSource>();
    music.SetLoop(true);
    music.SetVolume(0);
    _musicSource = &music;
    return &music;
}

void AudioController::PlayMusic(engine::AudioClip* clip, float delayFade) {
    // The switch comes before the clip is checked: a null clip ends the old music as well and
    // leaves the new source empty.
    engine::AudioSource* music = SwitchMusic(delayFade);
    PlaySource(clip, music, delayFade, _musicVolume, true);
}

void AudioController::PlayMusic(std::string_view name, float delayFade) {
    engine::AudioSource* music = SwitchMusic(delayFade);
    PlaySource(GetClip(name), music, delayFade, _musicVolume, true);
}

void AudioController::PlayOrUnPauseMusic(engine::AudioClip* clip, float delayFade) {
    // Resumes only when the requested clip is the paused one; any other case starts the clip
    // afresh on a new source.
    if (IsMusicClip(clip) && _isMusicPaused)
        UnPauseMusic(delayFade);
    else
        PlayMusic(clip, delayFade);
}

void AudioController::PlayOrUnPauseMusic(std::string_view name, float delayFade) {
    if (IsMusicClip(name) && _isMusicPaused)
        UnPauseMusic(delayFade);
    else
        PlayMusic(name, delayFade);
}

void AudioController::PlayMusicIfNotPlaying(engine::AudioClip* clip, float delayFade) {
    if (!IsMusicPlaying(clip)) PlayMusic(clip, delayFade);
}

float AudioController::PlayMusicIfNotPlaying(std::string_view name, float delayFade) {
    if (!IsMusicPlaying(name)) PlayMusic(name, delayFade);
    return 0;
}

void AudioController::PauseMusic(float delayFade) {
    // Set before the fade, so IsMusicPaused answers true while the music is still fading out.
    _isMusicPaused = true;
    // The callback keeps the source that was current at the call. If the music is switched during
    // the fade, the new source is not the one paused.
    engine::Ref<engine::AudioSource> music = _musicSource;
    SetVolumeSource(music.Get(), 0, delayFade).OnComplete([music] {
        if (music) music->Pause();
    });
}

void AudioController::UnPauseMusic(float delayFade) {
    _isMusicPaused = false;
    if (engine::AudioSource* music = _musicSource.Get()) music->UnPause();
    // Returns to _musicVolume, the stored setting as last read or set, not to the level the source
    // had before the pause.
    SetVolumeSource(_musicSource.Get(), _musicVolume, delayFade);
}

void AudioController::StopMusic(float delayFade) {
    // Unlike StopSource, this doesn't destroy anything: the source stays current with its clip, so
    // GetMusicClip and IsMusicClip still answer for stopped music.
    engine::Ref<engine::AudioSource> music = _musicSource;
    SetVolumeSource(music.Get(), 0, delayFade).OnComplete([music] {
        if (music) music->Stop();
    });
}

engine::AudioClip* AudioController::GetMusicClip() {
    return _musicSource ? _musicSource->Clip() : nullptr;
}

bool AudioController::IsMusicClip(const engine::AudioClip* clip) {
    return _musicSource && _musicSource->Clip() == clip;
}

bool AudioController::IsMusicClip(std::string_view name) {
    return HasClipNamed(_musicSource.Get(), name);
}

bool AudioController::IsMusicPaused() {
    return _isMusicPaused;
}

bool AudioController::IsMusicPaused(const engine::AudioClip* clip) {
    return _isMusicPaused && IsMusicClip(clip);
}

bool AudioController::IsMusicPaused(std::string_view name) {
    return _isMusicPaused && IsMusicClip(name);
}

bool AudioController::IsMusicPlaying() {
    return _musicSource && _musicSource->IsPlaying();
}

bool AudioController::IsMusicPlaying(const engine::AudioClip* clip) {
    return IsMusicPlaying() && IsMusicClip(clip);
}

bool AudioController::IsMusicPlaying(std::string_view name) {
    return IsMusicPlaying() && IsMusicClip(name);
}

engine::Tween AudioController::SetMusicVolume(float volume, float delayFade) {
    // The value is stored as well as kept, because OnTick reads _musicVolume back from the store.
    // With no DataManager running, the next tick turns it back to 0.
    _musicVolume = volume;
    if (game::DataContainer* data = Data()) data->SetVolumeMusic(volume);
    return SetVolumeSource(_musicSource.Get(), volume, delayFade);
}

float AudioController::GetMusicSourceVolume() {
    return _musicSource ? _musicSource->Volume() : 0.0f;
}

// Sound effects.

float AudioController::Play(engine::AudioClip* clip, float delayFade, bool loop) {
    // The 1 is a starting level; OnTick brings effect sources to the stored sound volume.
    return PlaySource(clip, NewEffectSource(), delayFade, 1, loop);
}

float AudioController::Play(std::string_view name, float delayFade, bool loop) {
    // The source is made before the name is looked up, so a name that can't be loaded still leaves
    // a listed source without a clip, for OnTick's finished test to judge.
    engine::AudioSource* source = NewEffectSource();
    return PlaySource(GetClip(name), source, delayFade, 1, loop);
}

void AudioController::PlayOrUnPause(engine::AudioClip* clip, float delayFade, bool loop) {
    // A paused clip continues on the source it already has; otherwise a further source is added,
    // even if the clip is already playing.
    if (IsSoundPaused(clip))
        UnPause(clip, delayFade, loop);
    else
        Play(clip, delayFade, loop);
}

void AudioController::PlayOrUnPause(std::string_view name, float delayFade, bool loop) {
    if (IsSoundPaused(name))
        UnPause(name, delayFade, loop);
    else
        Play(name, delayFade, loop);
}

void AudioController::PlayIfNotPlaying(engine::AudioClip* clip, float delayFade, bool loop) {
    if (!IsSoundPlaying(clip)) Play(clip, delayFade, loop);
}

void AudioController::PlayIfNotPlaying(std::string_view name, float delayFade, bool loop) {
    if (!IsSoundPlaying(name)) Play(name, delayFade, loop);
}

void AudioController::Pause(float delayFade) {
    ForEachSource([&](engine::AudioSource* s) { PauseSource(s, delayFade); });
}

bool AudioController::Pause(const engine::AudioClip* clip, float delayFade) {
    engine::AudioSource* source = FindSource(clip);
    if (source) PauseSource(source, delayFade);
    // True means that a source was found and its pause requested; with a fade it is not silent
    // yet.
    return source;
}

bool AudioController::Pause(std::string_view name, float delayFade) {
    engine::AudioSource* source = FindSource(name);
    if (source) PauseSource(source, delayFade);
    return source;
}

void AudioController::UnPause(float delayFade, bool loop) {
    // Reaches all live listed sources, not just those on the paused list.
    ForEachSource([&](engine::AudioSource* s) { UnPauseSource(s, delayFade, loop); });
}

bool AudioController::UnPause(const engine::AudioClip* clip, float delayFade, bool loop) {
    engine::AudioSource* source = FindSource(clip);
    if (source) UnPauseSource(source, delayFade, loop);
    return source;
}

bool AudioController::UnPause(std::string_view name, float delayFade, bool loop) {
    engine::AudioSource* source = FindSource(name);
    if (source) UnPauseSource(source, delayFade, loop);
    return source;
}

void AudioController::Stop(float delayFade) {
    // With a fade, a source stays listed and audible until its own fade completes and RemoveSource
    // takes it out.
    ForEachSource([&](engine::AudioSource* s) { StopSource(s, delayFade); });
}

bool AudioController::Stop(const engine::AudioClip* clip, float delayFade) {
    engine::AudioSource* source = FindSource(clip);
    if (source) StopSource(source, delayFade);
    return source;
}

bool AudioController::Stop(std::string_view name, float delayFade) {
    engine::AudioSource* source = FindSource(name);
    if (source) StopSource(source, delayFade);
    return source;
}

bool AudioController::IsSoundPlaying(const engine::AudioClip* clip) {
    engine::AudioSource* source = FindSource(clip);
    return source && source->IsPlaying();
}

bool AudioController::IsSoundPlaying(std::string_view name) {
    engine::AudioSource* source = FindSource(name);
    return source && source->IsPlaying();
}

bool AudioController::IsSoundPlaying() {
    // Asks every effect source, where the overloads for a clip or name ask only the first match.
    // Music isn't in this list and doesn't count.
    return std::any_of(_audioSourcesList.begin(), _audioSourcesList.end(),
                       [](const auto& s) { return s && s->IsPlaying(); });
}

bool AudioController::IsSoundPaused(const engine::AudioClip* clip) {
    engine::AudioSource* source = FindSource(clip);
    return source && IsListedPaused(source);
}

bool AudioController::IsSoundPaused(std::string_view name) {
    engine::AudioSource* source = FindSource(name);
    return source && IsListedPaused(source);
}

void AudioController::SetVolume(float volume, float delayFade) {
    // Unlike SetMusicVolume, this leaves the stored volume alone, and OnTick keeps applying the
    // stored sound volume to the effect sources.
    ForEachSource([&](engine::AudioSource* s) { SetVolumeSource(s, volume, delayFade); });
}

engine::Tween AudioController::SetVolume(const engine::AudioClip* clip, float volume,
                                         float delayFade) {
    // When no source holds the clip, SetVolumeSource logs the error and the caller gets an empty
    // tween.
    return SetVolumeSource(FindSource(clip), volume, delayFade);
}

engine::Tween AudioController::SetVolume(std::string_view name, float volume, float delayFade) {
    return SetVolumeSource(FindSource(name), volume, delayFade);
}

float AudioController::GetSourceVolume(const engine::AudioClip* clip) {
    engine::AudioSource* source = FindSource(clip);
    // A result of 0 can mean a silent source or none with this clip.
    return source ? source->Volume() : 0.0f;
}

float AudioController::GetSourceVolume(std::string_view name) {
    engine::AudioSource* source = FindSource(name);
    return source ? source->Volume() : 0.0f;
}

}  // namespace dravent
