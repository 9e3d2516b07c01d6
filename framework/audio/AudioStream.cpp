/*
 * Plays a clip through one source whose volume, mute and pause are worked out from the stream's
 * own layer, the master layer and the group's layer. Hook ties handlers to a layer's events, and
 * each handler recomputes the effective value and writes it to the source. A Builder collects the
 * settings; its Play joins a group, subscribes, applies and starts, in that order. From then on
 * OnTick watches the source and runs the completion callbacks when it no longer plays. The
 * handlers capture the stream's address, so they must be removed from every layer that still
 * exists before the stream goes.
 */
#include "framework/audio/AudioStream.h"

#include <cassert>

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioLog.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/audio/AudioVolumeManager.h"
#include "framework/pooling/PoolableElement.h"

namespace dravent {

namespace {

// A "sound" trace line per stream that starts: which clip, in which group, heard or muted, and
// when in real seconds (for lining a recording up with the trace).
void TraceStart(AudioStream& stream) {
    engine::World& world = stream.GetWorld();
    auto* trace = world.FindModule<engine::Trace>();
    if (!trace || !trace->IsOpen()) return;
    const engine::AudioClip* clip = stream.Clip();
    const AudioGroup* group = stream.Group();
    trace->Write("sound", {{"clip", clip ? std::string_view(clip->Name()) : std::string_view()},
                           {"group", group ? std::string_view(group->ID()) : std::string_view()},
                           {"muted", stream.EffectiveMute()},
                           {"t", world.GetTime().UnscaledNow()}});
}

}  // namespace

// Class operations.

AudioStream& AudioStream::CreateFromSource(engine::AudioSource& source) {
    // Adds a component on each call, so two calls for the same source give two streams that both
    // write to it.
    AudioStream& stream = source.Owner().AddComponent<AudioStream>();
    stream._source = &source;
    return stream;
}

AudioStream::Builder AudioStream::GetBuilder(engine::AudioSource& source) {
    return Builder(&CreateFromSource(source));
}

AudioStream::Builder AudioStream::GetBuilder() {
    IAudioStreamManager* manager = AudioStreamManager::Instance();
    if (!manager) {
        AudioLog(engine::LogType::Error,
                 "AudioStream::GetBuilder: no AudioStreamManager is running; nothing will play");
        return {};
    }
    return manager->GetStreamBuilder();
}

IAudioStream* AudioStream::Play(const PlayOptions& options) {
    // A given source that is no longer alive counts as none, and a pooled stream is used.
    Builder builder =
        options.source && options.source->IsAlive() ? GetBuilder(*options.source) : GetBuilder();
    builder.SetClip(options.clip);
    if (options.group) builder.SetGroup(options.group);
    if (!options.id.empty()) builder.SetID(options.id);
    if (options.loop) builder.SetLoop(*options.loop);
    if (options.volume) builder.SetVolume(*options.volume);
    if (options.mute) builder.SetMute(*options.mute);
    if (options.pause) builder.SetPause(*options.pause);
    if (options.overrideGroupFlags) builder.SetOverrideGroupFlags(*options.overrideGroupFlags);
    if (options.onComplete) builder.SetOnComplete(options.onComplete);
    // When no stream could be had, the builder is empty: the setters above did nothing, and this
    // call logs and gives null.
    return builder.Play();
}

// Properties.

void AudioStream::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_id", _id);
    engine::Field(v, "_source", _source);
    engine::Field(v, "_settings", _settings);
    engine::Field(v, "_overrideGroupFlags", _overrideGroupFlags);
}

bool AudioStream::Loop() const {
    return _source && _source->Loop();
}

void AudioStream::SetLoop(bool loop) {
    if (_source) _source->SetLoop(loop);
}

engine::AudioClip* AudioStream::Clip() const {
    return _source ? _source->Clip() : nullptr;
}

void AudioStream::SetClip(engine::AudioClip* clip) {
    if (_source) _source->SetClip(clip);
}

void AudioStream::SetOverrideGroupFlags(OverrideSettingsFlag flags) {
    _overrideGroupFlags = flags;
    // The flags decide whether the group's layer counts, so the source needs new values. With own
    // volume 0.5, group 0.5 and no master, setting the Volume flag raises the source from 0.25 to
    // 0.5.
    InternalUpdate();
}

// Layers.

IAudioSettingsLayer* AudioStream::MasterLayer() const {
    IAudioVolumeManager* master = AudioVolumeManager::Instance();
    return master ? &master->Settings() : nullptr;
}

const IAudioSettingsLayer* AudioStream::GroupLayerFor(OverrideSettingsFlag flag) const {
    AudioGroup* group = _group.Get();
    // Null covers no group, a group that is gone and a group overridden for this flag; callers
    // treat all three as a layer without influence.
    return group && !HasFlag(_overrideGroupFlags, flag) ? &group->Settings() : nullptr;
}

float AudioStream::EffectiveVolume() const {
    // A missing layer counts as 1. Own 0.8, master 0.5 and group 0.5 give 0.2; with the group's
    // volume overridden the result is 0.4.
    float volume = _settings.Volume();
    if (const IAudioSettingsLayer* master = MasterLayer()) volume *= master->Volume();
    if (const IAudioSettingsLayer* group = GroupLayerFor(OverrideSettingsFlag::Volume))
        volume *= group->Volume();
    return volume;
}

// Any taking-part layer that mutes or pauses wins: a setting made anywhere is never undone by
// another layer that merely has its flag clear.
bool AudioStream::EffectiveMute() const {
    const IAudioSettingsLayer* master = MasterLayer();
    const IAudioSettingsLayer* group = GroupLayerFor(OverrideSettingsFlag::Mute);
    return _settings.Mute() || (master && master->Mute()) || (group && group->Mute());
}

bool AudioStream::EffectivePause() const {
    const IAudioSettingsLayer* master = MasterLayer();
    const IAudioSettingsLayer* group = GroupLayerFor(OverrideSettingsFlag::Pause);
    return _settings.Pause() || (master && master->Pause()) || (group && group->Pause());
}

void AudioStream::ApplyVolume() {
    if (_source) _source->SetVolume(EffectiveVolume());
}

void AudioStream::ApplyMute() {
    if (_source) _source->SetMute(EffectiveMute());
}

void AudioStream::ApplyPause() {
    if (!_source) return;
    // The combined state decides, not the layer that changed: unpausing the group leaves the
    // source paused while the own or master layer still pauses it.
    if (EffectivePause())
        _source->Pause();
    else
        _source->UnPause();
}

void AudioStream::InternalUpdate() {
    ApplyVolume();
    ApplyMute();
    ApplyPause();
}

// The ids are kept because Unhook needs them to remove these very handlers. `into` is overwritten,
// so it must be empty on entry; otherwise the earlier ids are lost and their handlers stay on the
// old layer.
void AudioStream::Hook(IAudioSettingsLayer& layer, Subscription& into) {
    // Each handler recomputes its own value from all three layers; the argument is not used.
    into.layer = &layer;
    into.volume = layer.OnVolumeChanged().Add([this](float) { ApplyVolume(); });
    into.mute = layer.OnMute().Add([this](bool) { ApplyMute(); });
    into.pause = layer.OnPause().Add([this](bool) { ApplyPause(); });
}

// Accepts an empty subscription, so a second call does nothing. A layer that is set must still
// exist, since its events are used here; callers check that for the master and the group first.
void AudioStream::Unhook(Subscription& subscription) {
    if (IAudioSettingsLayer* layer = subscription.layer) {
        layer->OnVolumeChanged().Remove(subscription.volume);
        layer->OnMute().Remove(subscription.mute);
        layer->OnPause().Remove(subscription.pause);
    }
    subscription = {};
}

void AudioStream::SubscribeSettings() {
    if (!_ownSubscription.layer) Hook(_settings, _ownSubscription);
    // A master service that has gone took its listeners with it.
    if (_masterSubscription.layer && !_master) _masterSubscription = {};
    // Looked up on each call, so a master service that started after the last one is picked up
    // now.
    IAudioVolumeManager* master = AudioVolumeManager::Instance();
    if (!_masterSubscription.layer && master) {
        Hook(master->Settings(), _masterSubscription);
        // The subscription holds only a bare pointer to the layer. This reference to the owning
        // object is what tells later whether that layer still exists.
        _master = dynamic_cast<engine::Object*>(master);
    }
}

void AudioStream::UnsubscribeSettings() {
    Unhook(_ownSubscription);
    // The ids can be removed only while the master lives; after that the record is just dropped,
    // without touching its layer pointer.
    if (_master)
        Unhook(_masterSubscription);
    else
        _masterSubscription = {};
    _master = nullptr;
}

bool AudioStream::IsSubscribedTo(const IAudioSettingsLayer& layer) const {
    // The own layer lives as long as the stream, so its address is enough. For the master and
    // group layers the owner must also be alive, because a stale pointer could match a new layer
    // at the same address.
    if (&layer == _ownSubscription.layer) return true;
    if (&layer == _masterSubscription.layer && _master) return true;
    return &layer == _groupSubscription.layer && _group;
}

void AudioStream::SetGroup(IAudioGroup* group) {
    // Get gives null for a group that is gone, so neither its layer nor its member list is
    // touched.
    if (AudioGroup* old = _group.Get()) {
        Unhook(_groupSubscription);
        old->Remove(this);
    }
    // After Unhook this is already empty; it matters for a group that is gone, whose pointer and
    // ids would otherwise stay behind.
    _groupSubscription = {};
    auto* audioGroup = dynamic_cast<AudioGroup*>(group);
    assert((!group || audioGroup) && "groups are AudioGroup records");
    _group = audioGroup;
    if (audioGroup) {
        audioGroup->Add(this);
        Hook(audioGroup->Settings(), _groupSubscription);
    }
}

// Life.

void AudioStream::Reset() {
    // Unsubscribing comes first so that resetting the own layer below does not write to the source
    // at each step. The handlers return at the end, and one InternalUpdate applies the finished
    // state.
    UnsubscribeSettings();
    SetGroup(nullptr);
    _id.clear();
    _settings.Reset();
    // Dropped without being run, so a stream reset in mid-play reports no completion. Callbacks
    // that InvokeComplete is running at that moment are out of reach here, since it has moved them
    // to its own list.
    _onComplete.clear();
    if (_source) {
        _source->SetLoop(false);
        _source->SetClip(nullptr);
    }
    _overrideGroupFlags = OverrideSettingsFlag::None;
    // From here OnTick ignores the stream until the next Play.
    _played = false;
    SubscribeSettings();
    InternalUpdate();
}

void AudioStream::InvokeComplete() {
    // The list is taken before any callback runs: the first one hands a pooled stream back, and
    // a sound played from a later one may get this very stream again, with callbacks of its own
    // that must not be cleared here.
    std::vector<CompleteCallback> callbacks;
    callbacks.swap(_onComplete);
    for (const CompleteCallback& callback : callbacks)
        if (callback) callback();
}

void AudioStream::Play() {
    if (!_source) {
        AudioLog(engine::LogType::Warning,
                 Owner().Name() + ": AudioStream::Play: the stream has no source; nothing plays");
    } else {
        _source->Play();
        // Starting clears a pause, so a stream that a layer pauses starts paused.
        if (EffectivePause()) _source->Pause();
    }
    // Set even without a source: the next OnTick that finds the stream unpaused then completes it,
    // so its callbacks still run.
    _played = true;
}

void AudioStream::Stop() {
    // The source stops before the callbacks run, so they find it stopped. InvokeComplete empties
    // the list, and later ticks do not run the same callbacks again.
    if (_source) _source->Stop();
    InvokeComplete();
}

void AudioStream::SetOnComplete(CompleteCallback callback) {
    _onComplete.push_back(std::move(callback));
}

void AudioStream::OnTick() {
    if (!_played || EffectivePause()) return;
    // _played stays set after the end, so this is reached on each tick until a Reset. The emptied
    // list makes that harmless, but a callback added after the end runs on the next tick.
    if (!_source || !_source->IsPlaying()) InvokeComplete();
}

// Reset ends by subscribing again, so a disabled stream still listens to its own and the master
// layer. That is why OnDestroy has to unsubscribe even if this ran before it.
void AudioStream::OnDisable() {
    Reset();
}

void AudioStream::OnDestroy() {
    // Layers outlive streams on callers' own objects: leave nothing behind that points here.
    UnsubscribeSettings();
    SetGroup(nullptr);
}

// Builder.

AudioStream::Builder::Builder(IAudioStream* stream) {
    auto* audioStream = dynamic_cast<AudioStream*>(stream);
    assert(audioStream && "a builder works on AudioStream components only");
    // With asserts compiled out, a null or foreign stream leaves the builder empty instead of
    // crashing.
    if (!audioStream) return;
    _stream = audioStream;
    // Clears the completion callbacks too, so callbacks meant for this use must be added after the
    // builder is made.
    audioStream->Reset();
}

// The new stream starts with default settings but listens to no layer until Play subscribes it.
AudioStream::Builder::Builder(engine::AudioSource& source) : _stream(&CreateFromSource(source)) {}

AudioStream::Builder& AudioStream::Builder::operator=(Builder&& other) noexcept {
    // Without this check, assigning a builder to itself would give its own stream back. Otherwise
    // the stream held so far is disposed of before the other one is taken.
    if (this != &other) {
        Dispose();
        _stream = std::move(other._stream);
    }
    return *this;
}

AudioStream::Builder::~Builder() {
    Dispose();
}

AudioStream::Builder& AudioStream::Builder::SetGroup(IAudioGroup* group) {
    if (AudioStream* s = _stream.Get()) s->SetGroup(group);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetID(std::string id) {
    if (AudioStream* s = _stream.Get()) s->SetID(std::move(id));
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetClip(engine::AudioClip* clip) {
    if (AudioStream* s = _stream.Get()) s->SetClip(clip);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetLoop(bool loop) {
    if (AudioStream* s = _stream.Get()) s->SetLoop(loop);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetVolume(float volume) {
    // Goes through the own layer, so after a Reset the handler writes the effective volume to the
    // source at once.
    if (AudioStream* s = _stream.Get()) s->Settings().SetVolume(volume);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetMute(bool mute) {
    if (AudioStream* s = _stream.Get()) s->Settings().SetMute(mute);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetPause(bool pause) {
    if (AudioStream* s = _stream.Get()) s->Settings().SetPause(pause);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetOnComplete(CompleteCallback callback) {
    // Callbacks add up and do not replace each other. On a pooled stream the one that returns it
    // to the pool is already first in the list.
    if (AudioStream* s = _stream.Get()) s->SetOnComplete(std::move(callback));
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetOverrideGroupFlags(OverrideSettingsFlag flags) {
    if (AudioStream* s = _stream.Get()) s->SetOverrideGroupFlags(flags);
    return *this;
}

IAudioStream* AudioStream::Builder::Play() {
    AudioStream* stream = _stream.Get();
    if (!stream) {
        AudioLog(engine::LogType::Warning,
                 "AudioStream::Builder::Play: the builder holds no stream (already played, given "
                 "back or never had one); nothing plays");
        return nullptr;
    }
    // The group must be joined before the settings are applied, or the sound would start without
    // the default group's volume, mute and pause. With no group manager the stream plays without a
    // group.
    if (!stream->Group())
        if (IAudioGroupManager* groups = AudioGroupManager::Instance())
            stream->SetGroup(groups->DefaultGroup());
    // Needed even after a Reset, which may have run before a master service existed; layers
    // already hooked are skipped.
    stream->SubscribeSettings();
    stream->InternalUpdate();
    stream->Play();
    TraceStart(*stream);
    // Lets go of the stream so that the destructor does not return a playing sound to the pool. A
    // second Play on this builder finds nothing and gives null.
    _stream = nullptr;
    return stream;
}

void AudioStream::Builder::Dispose() {
    AudioStream* stream = _stream.Get();
    // Emptied before the stream is returned, so a repeated Dispose, such as the destructor's, does
    // nothing.
    _stream = nullptr;
    if (!stream) return;
    // A stream on an object without a PoolableElement is left where it is, as a component of that
    // object.
    if (auto* element = stream->Owner().GetComponent<PoolableElement>()) element->Return();
}

}  // namespace dravent
