#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/audio/AudioGroup.h"
#include "framework/audio/AudioSettingsLayer.h"
#include "framework/audio/IAudioStream.h"
#include "framework/audio/OverrideSettingsFlag.h"

namespace dravent {

// One playing sound: a source shaped by three settings layers (its own, its group's unless
// overridden, and the master layer), with completion callbacks. Usually taken from the stream
// pool through a builder, played and forgotten; it goes back to the pool when it ends.
//
// Layers combine as follows. Volume: own × master × group (the group's unless the Volume
// override is set). Mute and pause: the stream is muted when any taking-part layer mutes it, and
// paused when any taking-part layer pauses it (the group takes part unless the Mute or Pause
// override is set). A stream paused by any layer is not taken for ended.
class AudioStream final : public engine::Component, public IAudioStream {
    ENGINE_COMPONENT(AudioStream)
public:
    using CompleteCallback = std::function<void()>;
    class Builder;

    // Arguments of the one-call Play; unset values leave the stream's defaults.
    struct PlayOptions {
        engine::AudioClip* clip = nullptr;
        engine::AudioSource* source = nullptr;  // nullptr: a pooled stream
        std::optional<float> volume;
        IAudioGroup* group = nullptr;  // nullptr: the default group
        std::string id;
        std::optional<bool> loop;
        std::optional<bool> mute;
        std::optional<bool> pause;
        std::optional<OverrideSettingsFlag> overrideGroupFlags;
        CompleteCallback onComplete;
    };

    // A further stream on the source's object, playing through that source.
    static AudioStream& CreateFromSource(engine::AudioSource& source);
    // A builder of a new, reset stream on the caller's own source; never pooled.
    static Builder GetBuilder(engine::AudioSource& source);
    // A builder of a pooled stream (the stream manager's).
    static Builder GetBuilder();
    // Builds and plays in one call. Null only when no stream could be had (logged).
    static IAudioStream* Play(const PlayOptions& options);

    void Reflect(engine::FieldVisitor& v) override;

    const std::string& ID() const override { return _id; }
    void SetID(std::string id) { _id = std::move(id); }
    bool Loop() const override;
    void SetLoop(bool loop);
    engine::AudioClip* Clip() const override;
    void SetClip(engine::AudioClip* clip);
    AudioSettingsLayer& Settings() override { return _settings; }
    engine::AudioSource* Source() const { return _source.Get(); }
    AudioGroup* Group() const override { return _group.Get(); }
    OverrideSettingsFlag OverrideGroupFlags() const override { return _overrideGroupFlags; }
    // Stores the flags and re-applies the settings at once.
    void SetOverrideGroupFlags(OverrideSettingsFlag flags);

    // Leaves the group, forgets the id, clip, loop, callbacks and overrides, resets the own
    // layer, listens again to the own and master layer and applies the result.
    void Reset();
    // Leaves the current group and joins the given one (or none); does not re-apply.
    void SetGroup(IAudioGroup* group);
    // At most one subscription per layer: calling again changes nothing.
    void SubscribeSettings();
    void UnsubscribeSettings();
    // Applies volume, then mute, then pause.
    void InternalUpdate();
    // Runs a copy of the completion callbacks in order, then clears them.
    void InvokeComplete();
    // Starts the source (paused at once when a layer pauses the stream).
    void Play();
    // Stops the source and completes now.
    void Stop();
    void SetOnComplete(CompleteCallback callback);

    // What the three layers make of this stream now.
    float EffectiveVolume() const;
    bool EffectiveMute() const;
    bool EffectivePause() const;
    bool IsSubscribedTo(const IAudioSettingsLayer& layer) const;

    void OnTick() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Subscription {
        IAudioSettingsLayer* layer = nullptr;
        engine::Event<float>::Id volume = 0;
        engine::Event<bool>::Id mute = 0;
        engine::Event<bool>::Id pause = 0;
    };

    void Hook(IAudioSettingsLayer& layer, Subscription& into);
    static void Unhook(Subscription& subscription);
    // The master layer, when a master volume service runs.
    IAudioSettingsLayer* MasterLayer() const;
    // The group's layer when it takes part in `flag`.
    const IAudioSettingsLayer* GroupLayerFor(OverrideSettingsFlag flag) const;
    void ApplyVolume();
    void ApplyMute();
    void ApplyPause();

    std::string _id;
    engine::Ref<engine::AudioSource> _source;
    AudioSettingsLayer _settings;
    engine::Ref<AudioGroup> _group;
    OverrideSettingsFlag _overrideGroupFlags = OverrideSettingsFlag::None;
    std::vector<CompleteCallback> _onComplete;

    Subscription _ownSubscription;
    Subscription _masterSubscription;
    engine::Ref<engine::Object> _master;  // whose layer _masterSubscription is on
    Subscription _groupSubscription;
    // Set by Play, cleared by Reset: a stream that is only being configured has not ended.
    bool _played = false;
};

// Configures one stream and plays it once. A builder dropped without Play gives a pooled
// stream back to its pool. Setters on a builder that holds no stream do nothing.
class AudioStream::Builder {
public:
    Builder() = default;
    // Resets the stream, which must be an AudioStream.
    explicit Builder(IAudioStream* stream);
    // A new stream on that source, not reset.
    explicit Builder(engine::AudioSource& source);
    Builder(Builder&& other) noexcept = default;
    Builder& operator=(Builder&& other) noexcept;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder();

    Builder& SetGroup(IAudioGroup* group);
    Builder& SetID(std::string id);
    Builder& SetClip(engine::AudioClip* clip);
    Builder& SetLoop(bool loop);
    Builder& SetVolume(float volume);
    Builder& SetMute(bool mute);
    Builder& SetPause(bool pause);
    Builder& SetOnComplete(CompleteCallback callback);
    Builder& SetOverrideGroupFlags(OverrideSettingsFlag flags);

    // Joins the default group if no group was set, listens, applies and starts the source.
    // Null (logged) when the builder holds no stream any more.
    IAudioStream* Play();
    // Gives an unplayed pooled stream back to its pool; then holds nothing.
    void Dispose();

    AudioStream* Stream() const { return _stream.Get(); }

private:
    engine::Ref<AudioStream> _stream;
};

}  // namespace dravent
