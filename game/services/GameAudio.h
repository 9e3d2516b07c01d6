#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/core/Enums.h"

namespace dravent {
class AudioGroup;
class AudioStream;
}  // namespace dravent

namespace game {

// What the game sounds like. Effects play on pooled streams in the "Effects" group (the page
// buttons' clicks play in the default group, so that a paused game still clicks); music plays
// on the audio controller's music source, one loop per scenery, cross-faded when the scenery
// changes. Both groups follow the stored sound volume every frame; the music follows the stored
// music volume through the controller. Pausing the game pauses the effects and the music;
// a full-screen ad ducks the music under it.
class GameAudio : public engine::Component {
    ENGINE_COMPONENT(GameAudio)
public:
    static constexpr std::string_view kEffectsGroup = "Effects";
    static constexpr std::string_view kMusicGroup = "Music";

    // The running game's sounds; nullptr when the scene has none.
    static GameAudio* Instance();

    void Reflect(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;
    void OnDestroy() override;

    // A landing: the rating's clip (no rating: the GOOD knock). Each PERFECT in a run rings a
    // step higher; a GOOD or BAD starts the run again.
    void PlayLanding(std::optional<BuildRate> rate);
    void PlayRelease();
    // The quiet loop while a block swings on the hook; starting twice keeps one loop.
    void StartSwing();
    void StopSwing();
    void PlayStructureFinished();
    // Many pieces pop in together: one pop every few frames is enough.
    void PlayFurniturePop();
    void PlayWin();
    // The collapse at once, the sting after it.
    void PlayLose();
    // A new level: the run of PERFECTs starts again, the hook is quiet.
    void OnLevelStarted();
    // The loop for that scenery, cross-faded in unless it already plays.
    void PlaySceneryMusic(int backgroundIndex);

    // Pauses the effects and the music (the clicks go on), and resumes them.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }
    // The music under a full-screen ad: quieter, not stopped.
    void SetDucked(bool ducked);
    bool IsDucked() const { return _ducked; }

    // The stored volumes, at once: sound on the effect groups, music's mute on its source (the
    // controller would see it on its next tick). Also every frame.
    void ApplyStoredVolumes();

    int PerfectRun() const { return _perfectRun; }
    // The landing clips, as the scene sets them.
    void SetLandingClips(engine::AudioClip* bad, engine::AudioClip* good,
                         std::vector<engine::Ref<engine::AudioClip>> perfect) {
        _badClip = bad;
        _goodClip = good;
        _perfectClips = std::move(perfect);
    }
    engine::AudioClip* MusicClip() const;
    dravent::AudioGroup* EffectsGroup() const;

private:
    engine::AudioClip* PerfectClip() const;
    dravent::AudioStream* PlayEffect(engine::AudioClip* clip, float volume, bool loop = false);
    // The music source's level: the stored music volume, ducked under an ad.
    void ApplyMusicLevel(float fade);
    void TraceMusic(const engine::AudioClip& clip) const;

    engine::Ref<engine::AudioClip> _badClip;
    engine::Ref<engine::AudioClip> _goodClip;
    std::vector<engine::Ref<engine::AudioClip>> _perfectClips;  // rising, one per step of a run
    engine::Ref<engine::AudioClip> _releaseClip;
    engine::Ref<engine::AudioClip> _swingClip;
    engine::Ref<engine::AudioClip> _structureFinishedClip;
    engine::Ref<engine::AudioClip> _furniturePopClip;
    engine::Ref<engine::AudioClip> _winClip;
    engine::Ref<engine::AudioClip> _collapseClip;
    engine::Ref<engine::AudioClip> _loseStingClip;
    // One loop per scenery, in background order; later sceneries keep the last one.
    std::vector<engine::Ref<engine::AudioClip>> _musicPerBackground;
    float _effectsVolume = 0.8f;  // the effects group under the stored sound volume
    float _swingVolume = 0.35f;
    float _popVolume = 0.6f;
    float _structureFinishedVolume = 0.8f;  // it often rings over the last landing's chime
    float _musicFade = 1.5f;                // seconds of a scenery's cross-fade
    float _duckedMusic = 0.3f;              // share of the music volume under an ad
    float _loseStingDelay = 0.8f;           // real seconds after the collapse
    int _popEveryFrames = 4;

    engine::Ref<dravent::AudioStream> _swingStream;
    engine::Tween _loseSting;
    int _perfectRun = 0;
    int _musicIndex = -1;
    bool _paused = false;
    bool _ducked = false;
    uint64_t _lastPopFrame = 0;
    bool _popped = false;
};

}  // namespace game
