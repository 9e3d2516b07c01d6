/*
 * Turns game moments into sounds, vibration and music. Effects pass through PlayEffect, which
 * plays them on streams of the effects group, while scenery music goes to the audio controller's
 * music source. Stored volumes are read again on every tick, so a changed setting needs no
 * notification. Pausing and ducking are separate flags that can overlap: a duck that changes
 * during a pause is only remembered, and the music level is worked out again on resume.
 */
#include "game/services/GameAudio.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioStream.h"
#include "framework/audio/AudioStreamExtensions.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/time/CrossPlatformTaptic.h"
#include "game/contracts/DataContainer.h"
#include "game/core/GameManager.h"
#include "game/core/GameTrace.h"

// The music plays on the older controller's music channel, as the sound design asks; its class
// is marked for new code to avoid.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include "framework/audio/AudioController.h"

namespace game {

namespace {

engine::Ref<GameAudio> gInstance;

// The cast gives nullptr both when no controller exists and when the instance is of another class,
// so callers need a single check.
dravent::AudioController* Controller() {
    return dynamic_cast<dravent::AudioController*>(dravent::AudioController::Instance());
}

// Without a data container the sound plays at full volume rather than falling silent.
float StoredSoundVolume() {
    const DataContainer* data = GameManager::StoredData();
    return data ? data->VolumeSound() : 1.0f;
}

float StoredMusicVolume() {
    const DataContainer* data = GameManager::StoredData();
    return data ? data->VolumeMusic() : 1.0f;
}

void SetLayer(dravent::AudioSettingsLayer& layer, float volume, bool mute) {
    // Compared first because this runs every frame and the value is usually one the layer already
    // holds.
    if (layer.Volume() != volume) layer.SetVolume(volume);
    layer.SetMute(mute);  // raises only on a change
}

}  // namespace

GameAudio* GameAudio::Instance() {
    return gInstance.Get();
}

void GameAudio::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_badClip", _badClip);
    engine::Field(v, "_goodClip", _goodClip);
    engine::Field(v, "_perfectClips", _perfectClips);
    engine::Field(v, "_releaseClip", _releaseClip);
    engine::Field(v, "_swingClip", _swingClip);
    engine::Field(v, "_structureFinishedClip", _structureFinishedClip);
    engine::Field(v, "_furniturePopClip", _furniturePopClip);
    engine::Field(v, "_winClip", _winClip);
    engine::Field(v, "_collapseClip", _collapseClip);
    engine::Field(v, "_loseStingClip", _loseStingClip);
    engine::Field(v, "_musicPerBackground", _musicPerBackground);
    engine::Field(v, "_effectsVolume", _effectsVolume);
    engine::Field(v, "_swingVolume", _swingVolume);
    engine::Field(v, "_popVolume", _popVolume);
    engine::Field(v, "_structureFinishedVolume", _structureFinishedVolume);
    engine::Field(v, "_musicFade", _musicFade);
    engine::Field(v, "_duckedMusic", _duckedMusic);
    engine::Field(v, "_loseStingDelay", _loseStingDelay);
    engine::Field(v, "_popEveryFrames", _popEveryFrames);
}

void GameAudio::OnCreate() {
    // The newest instance takes over without a check, which is why OnDestroy clears the reference
    // only if it still points to itself.
    gInstance = this;
    // Applied at once, so that sounds started before the first tick already have the stored level.
    ApplyStoredVolumes();
}

void GameAudio::OnDestroy() {
    _loseSting.Kill();
    StopSwing();
    if (gInstance.Get() == this) gInstance = nullptr;
}

void GameAudio::OnTick() {
    ApplyStoredVolumes();
}

dravent::AudioGroup* GameAudio::EffectsGroup() const {
    auto* groups =
        dynamic_cast<dravent::AudioGroupManager*>(dravent::AudioGroupManager::Instance());
    return groups ? groups->GetGroup(kEffectsGroup) : nullptr;
}

void GameAudio::ApplyStoredVolumes() {
    auto* groups =
        dynamic_cast<dravent::AudioGroupManager*>(dravent::AudioGroupManager::Instance());
    if (!groups) return;
    const float stored = StoredSoundVolume();
    // Not above 0 (NaN too) mutes, as the controller does with its own sources.
    const bool mute = !(stored > 0.0f);
    const float volume = mute ? 0.0f : stored;
    // A stored volume of 0.5 with the default effects share of 0.8 gives 0.4. The default group
    // gets the same level, so the button clicks match the effects.
    SetLayer(groups->GetGroup(kEffectsGroup)->Settings(), volume * _effectsVolume, mute);
    SetLayer(groups->DefaultGroup()->Settings(), volume * _effectsVolume, mute);
    if (dravent::AudioController* controller = Controller())
        if (engine::AudioSource* music = controller->MusicSource())
            if (const bool musicMute = !(StoredMusicVolume() > 0.0f); music->Mute() != musicMute)
                music->SetMute(musicMute);
}

// Returns nullptr and plays nothing when the clip is unset or the audio managers are not there, so
// callers may pass an empty clip reference. Only the swing loop keeps the returned stream, because
// it has to be stopped later.
dravent::AudioStream* GameAudio::PlayEffect(engine::AudioClip* clip, float volume, bool loop) {
    dravent::IAudioStreamManager* streams = dravent::AudioStreamManager::Instance();
    dravent::AudioGroup* group = EffectsGroup();
    if (!clip || !streams || !group) return nullptr;
    // Effects started while the game is paused (the lose sting's delay runs on real time) wait
    // with the rest of the group.
    auto* played = streams->GetStreamBuilder()
                       .SetClip(clip)
                       .SetGroup(group)
                       .SetVolume(volume)
                       .SetLoop(loop)
                       .Play();
    return dynamic_cast<dravent::AudioStream*>(played);
}

engine::AudioClip* GameAudio::PerfectClip() const {
    if (_perfectClips.empty()) return nullptr;
    // The run is raised to at least 0 before the cast, since a negative number would become a huge
    // index. With three clips, runs 0, 1 and 2 pick clips 0, 1 and 2, and a run of 5 stays on clip
    // 2.
    const size_t step =
        std::min(static_cast<size_t>(std::max(_perfectRun, 0)), _perfectClips.size() - 1);
    return _perfectClips[step].Get();
}

// The landing is felt as well as heard (unless the player switched vibration off).
void GameAudio::PlayLanding(std::optional<BuildRate> rate) {
    using dravent::TapticType;
    // An empty rating equals neither value and so gets the light impact, as GOOD does.
    dravent::CrossPlatformTaptic::Call(rate == BuildRate::PERFECT ? TapticType::ImpactMedium
                                       : rate == BuildRate::BAD   ? TapticType::ImpactHeavy
                                                                  : TapticType::ImpactLight);
    // Returning here leaves the run of PERFECTs as it was; only a rated GOOD or BAD resets it.
    if (!rate) {
        PlayEffect(_goodClip.Get(), 1);
        return;
    }
    switch (*rate) {
        case BuildRate::PERFECT:
            PlayEffect(PerfectClip(), 1);
            // Raised after playing, so the first PERFECT of a run rings the first clip. The return
            // then skips the reset below.
            ++_perfectRun;
            return;
        case BuildRate::GOOD:
            PlayEffect(_goodClip.Get(), 1);
            break;
        case BuildRate::BAD:
            PlayEffect(_badClip.Get(), 1);
            break;
    }
    _perfectRun = 0;
}

void GameAudio::PlayRelease() {
    PlayEffect(_releaseClip.Get(), 1);
}

void GameAudio::StartSwing() {
    // A stream that has gone back to the pool may carry another clip, so holding a reference does
    // not prove that the loop still plays.
    if (_swingStream && _swingStream->Clip() == _swingClip.Get()) return;
    _swingStream = PlayEffect(_swingClip.Get(), _swingVolume, true);
}

void GameAudio::StopSwing() {
    // A pooled stream that ended and went back reads as another sound: only our clip is ours.
    if (dravent::AudioStream* swing = _swingStream.Get();
        swing && swing->Clip() == _swingClip.Get())
        swing->Stop();
    // Forgotten even when it was not stopped, so the next StartSwing begins with a fresh stream.
    _swingStream = nullptr;
}

void GameAudio::PlayStructureFinished() {
    PlayEffect(_structureFinishedClip.Get(), _structureFinishedVolume);
}

void GameAudio::PlayFurniturePop() {
    const uint64_t frame = GetWorld().GetTime().FrameCount();
    // With the default of 4, a pop on frame 100 silences frames 101 to 103 and the next can sound
    // on 104. The flag lets the very first pop through even in the opening frames, when the last
    // frame is still 0. A setting of 0 or less removes the limit.
    if (_popped && frame < _lastPopFrame + static_cast<uint64_t>(std::max(_popEveryFrames, 0)))
        return;
    _popped = true;
    _lastPopFrame = frame;
    PlayEffect(_furniturePopClip.Get(), _popVolume);
}

void GameAudio::PlayWin() {
    StopSwing();
    // The last structure's chime would ring on top of the fanfare.
    if (auto* groups = dravent::AudioGroupManager::Instance())
        for (dravent::IAudioStream* stream : groups->GetStreamsByClip(_structureFinishedClip.Get()))
            dravent::AudioStreamExtensions::Stop(stream);
    PlayEffect(_winClip.Get(), 1);
    dravent::CrossPlatformTaptic::Call(dravent::TapticType::NotificationSuccess);
}

void GameAudio::PlayLose() {
    StopSwing();
    PlayEffect(_collapseClip.Get(), 1);
    dravent::CrossPlatformTaptic::Call(dravent::TapticType::NotificationError);
    // A sting still waiting from an earlier loss is dropped, so that two never ring for one
    // collapse.
    _loseSting.Kill();
    // The callback holds a reference instead of a bare pointer, so it can tell whether this object
    // is still there when the delay ends.
    engine::Ref<GameAudio> self = this;
    _loseSting = engine::Tweens::Of(GetWorld())
                     .DelayedCall(
                         _loseStingDelay,
                         [self] {
                             if (self) self->PlayEffect(self->_loseStingClip.Get(), 1);
                         },
                         true)
                     .SetTarget(this);
}

void GameAudio::OnLevelStarted() {
    _perfectRun = 0;
    StopSwing();
}

engine::AudioClip* GameAudio::MusicClip() const {
    dravent::AudioController* controller = Controller();
    return controller ? controller->GetMusicClip() : nullptr;
}

void GameAudio::PlaySceneryMusic(int backgroundIndex) {
    if (_musicPerBackground.empty()) return;
    const int last = static_cast<int>(_musicPerBackground.size()) - 1;
    // With three loops, background 5 plays loop 2 and a negative index plays loop 0.
    const int index = std::clamp(backgroundIndex, 0, last);
    engine::AudioClip* clip = _musicPerBackground[static_cast<size_t>(index)].Get();
    dravent::AudioController* controller = Controller();
    if (!clip || !controller) return;
    // Leaves the music alone when this clip is playing, and also when it was already chosen for
    // this scenery but is not reported as playing, as during a pause.
    if (controller->IsMusicPlaying(clip) || (_musicIndex == index && controller->IsMusicClip(clip)))
        return;
    _musicIndex = index;
    // The first loop of a run comes in at once; later ones cross-fade.
    const float fade = controller->GetMusicClip() ? _musicFade : 0.0f;
    controller->PlayMusic(clip, fade);
    TraceMusic(*clip);
    // Music chosen while the game is paused must wait with the rest; SetPaused resumes it.
    if (_paused) controller->PauseMusic(0);
    // The ducked share is applied over the same fade, so a loop that starts under an ad does not
    // stay at full level.
    if (_ducked) ApplyMusicLevel(fade);
}

// Records the start of a loop even when the music is muted, with the mute noted, and takes the
// time from the unscaled clock.
void GameAudio::TraceMusic(const engine::AudioClip& clip) const {
    TraceGameEvent(GetWorld(), "sound",
                   {{"clip", clip.Name()},
                    {"group", kMusicGroup},
                    {"muted", !(StoredMusicVolume() > 0.0f)},
                    {"t", GetWorld().GetTime().UnscaledNow()}});
}

void GameAudio::ApplyMusicLevel(float fade) {
    dravent::AudioController* controller = Controller();
    if (!controller || !controller->MusicSource()) return;
    // A music volume of 0.5 with the default ducked share of 0.3 gives 0.15; without ducking it
    // stays 0.5.
    const float level = controller->GetMusicVolume() * (_ducked ? _duckedMusic : 1.0f);
    // Real time: an ad holds game time still while the music goes down under it.
    controller->SetVolumeSource(controller->MusicSource(), level, fade).SetUpdate(true);
}

void GameAudio::SetDucked(bool ducked) {
    if (_ducked == ducked) return;
    _ducked = ducked;
    // While paused only the flag changes. The level follows when SetPaused resumes the music.
    if (!_paused) ApplyMusicLevel(0.3f);
}

void GameAudio::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    // Only the effects group is paused. The default group is left running for the button clicks.
    if (dravent::AudioGroup* group = EffectsGroup()) group->Settings().SetPause(paused);
    dravent::AudioController* controller = Controller();
    if (!controller) return;
    if (paused) {
        controller->PauseMusic(0);
    } else if (controller->IsMusicPaused()) {
        controller->UnPauseMusic(0);
        // Ducking may have begun or ended during the pause, so the level is set again from the
        // current flag.
        ApplyMusicLevel(0.4f);
    }
}

}  // namespace game

#pragma GCC diagnostic pop
