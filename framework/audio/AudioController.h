#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/audio/IAudioController.h"
#include "framework/scenes/ISceneLoadEndedListener.h"
#include "framework/scenes/ISceneLoadStartedListener.h"

namespace engine {
class AssetDatabase;
}

namespace game {
class DataContainer;
}

namespace dravent {

// The older sound facade (see IAudioController). Its volumes come from the stored values every
// frame: VolumeSound for the effect sources, VolumeMusic for the music; a volume that is not
// above 0 mutes. With nothing stored, everything it plays is silent. One per run, kept across
// scene loads; a second one removes itself. Nothing subscribes the scene handlers: whoever wants
// them calls them.
class [[deprecated("Use AudioStreamManager instead.")]] AudioController final
    : public engine::Component,
      public IAudioController,
      public ISceneLoadStartedListener,
      public ISceneLoadEndedListener {
    ENGINE_COMPONENT(AudioController)
public:
    static constexpr std::string_view kSoundContainerName = "AudioController_Sounds";
    // Where GetClip looks: <assets>/audio/<name>.wav.
    static constexpr std::string_view kClipFolder = "audio/";

    // The running controller, or nullptr.
    static IAudioController* Instance();

    // The clip of that name from the assets' audio folder, loaded once; nullptr (logged) when
    // there is none or the name is not a plain file name.
    engine::AudioClip* GetClip(std::string_view name);

    engine::AudioSource* CreateSource(engine::SceneObject & object) override;
    bool RemoveSource(engine::AudioSource * source) override;
    void RemoveSourceAt(int index) override;
    engine::AudioSource* FindSource(std::string_view name) override;
    engine::AudioSource* FindSource(const engine::AudioClip* clip) override;
    engine::Tween SetVolumeSource(engine::AudioSource * source, float volume, float delayFade)
        override;
    float PlaySource(std::string_view name, engine::AudioSource * source, float delayFade,
                     float volume, bool loop) override;
    float PlaySource(engine::AudioClip * clip, engine::AudioSource * source, float delayFade,
                     float volume, bool loop) override;
    void PauseSource(engine::AudioSource * source, float delayFade) override;
    void UnPauseSource(engine::AudioSource * source, float delayFade, bool loop) override;
    void StopSource(engine::AudioSource * source, float delayFade) override;

    void PlayMusic(engine::AudioClip * clip, float delayFade) override;
    void PlayMusic(std::string_view name, float delayFade) override;
    void PlayOrUnPauseMusic(engine::AudioClip * clip, float delayFade) override;
    void PlayOrUnPauseMusic(std::string_view name, float delayFade) override;
    void PlayMusicIfNotPlaying(engine::AudioClip * clip, float delayFade) override;
    // Always 0.
    float PlayMusicIfNotPlaying(std::string_view name, float delayFade) override;
    void PauseMusic(float delayFade) override;
    void UnPauseMusic(float delayFade) override;
    void StopMusic(float delayFade) override;
    engine::AudioClip* GetMusicClip() override;
    bool IsMusicClip(const engine::AudioClip* clip) override;
    bool IsMusicClip(std::string_view name) override;
    bool IsMusicPaused() override;
    bool IsMusicPaused(const engine::AudioClip* clip) override;
    bool IsMusicPaused(std::string_view name) override;
    bool IsMusicPlaying() override;
    bool IsMusicPlaying(const engine::AudioClip* clip) override;
    bool IsMusicPlaying(std::string_view name) override;
    engine::Tween SetMusicVolume(float volume, float delayFade) override;
    float GetMusicVolume() override {
        return _musicVolume;
    }
    float GetMusicSourceVolume() override;

    float Play(engine::AudioClip * clip, float delayFade, bool loop) override;
    float Play(std::string_view name, float delayFade, bool loop) override;
    void PlayOrUnPause(engine::AudioClip * clip, float delayFade, bool loop) override;
    void PlayOrUnPause(std::string_view name, float delayFade, bool loop) override;
    void PlayIfNotPlaying(engine::AudioClip * clip, float delayFade, bool loop) override;
    void PlayIfNotPlaying(std::string_view name, float delayFade, bool loop) override;
    void Pause(float delayFade) override;
    bool Pause(const engine::AudioClip* clip, float delayFade) override;
    bool Pause(std::string_view name, float delayFade) override;
    void UnPause(float delayFade, bool loop) override;
    bool UnPause(const engine::AudioClip* clip, float delayFade, bool loop) override;
    bool UnPause(std::string_view name, float delayFade, bool loop) override;
    void Stop(float delayFade) override;
    bool Stop(const engine::AudioClip* clip, float delayFade) override;
    bool Stop(std::string_view name, float delayFade) override;
    bool IsSoundPlaying(const engine::AudioClip* clip) override;
    bool IsSoundPlaying(std::string_view name) override;
    bool IsSoundPlaying() override;
    bool IsSoundPaused(const engine::AudioClip* clip) override;
    bool IsSoundPaused(std::string_view name) override;
    void SetVolume(float volume, float delayFade) override;
    engine::Tween SetVolume(const engine::AudioClip* clip, float volume, float delayFade) override;
    engine::Tween SetVolume(std::string_view name, float volume, float delayFade) override;
    float GetSourceVolume(const engine::AudioClip* clip) override;
    float GetSourceVolume(std::string_view name) override;

    // Stops every effect source at once and forgets them all.
    void OnSceneLoadStartedHandler(game::SceneName sceneName) override;
    // A fresh effect container; the previous one stays.
    void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, game::SceneName sceneName)
        override;

    // For inspection.
    size_t SourceCount() const {
        return _audioSourcesList.size();
    }
    engine::AudioSource* SourceAt(size_t index) const {
        return _audioSourcesList[index].Get();
    }
    size_t PausedCount() const {
        return _pausedSourcesList.size();
    }
    engine::AudioSource* MusicSource() const {
        return _musicSource.Get();
    }
    engine::SceneObject* SoundContainer() const {
        return _audioContainerGO.Get();
    }

    void OnCreate() override;
    void OnTick() override;
    void OnDestroy() override;

private:
    using SourceList = std::vector<engine::Ref<engine::AudioSource>>;

    // Null without a data service (logged once).
    game::DataContainer* Data();
    float StoredSoundVolume();
    float StoredMusicVolume();
    void MakeSoundContainer();
    // The effect container, made again if something destroyed it.
    engine::SceneObject& EffectContainer();
    engine::AudioSource* NewEffectSource();
    bool IsListedPaused(const engine::AudioSource* source) const;
    static void EraseFirst(SourceList & list, const engine::AudioSource* source);
    // Music switch, steps before the clip is known: the old music fades out and goes, a new
    // silent looping source takes its place.
    engine::AudioSource* SwitchMusic(float delayFade);
    template <class Action>
    void ForEachSource(Action action);

    SourceList _audioSourcesList;
    SourceList _pausedSourcesList;
    bool _isMusicPaused = false;
    engine::Ref<engine::SceneObject> _audioContainerGO;
    engine::Ref<engine::SceneObject> _musicContainerGO;
    engine::Ref<engine::AudioSource> _musicSource;
    float _musicVolume = 1;
    static inline AudioController* _instance = nullptr;
    engine::AssetDatabase* _clipLoaderOn = nullptr;  // the database GetClip taught ".wav"
    bool _warnedNoData = false;
};

}  // namespace dravent
