#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "framework/audio/AudioSettingsLayer.h"
#include "framework/audio/IAudioGroup.h"

namespace dravent {

class AudioStream;

// A group of streams. Owned by the group manager; streams hold it through a handle, so that
// a group that goes away with its manager reads as no group.
class AudioGroup final : public engine::Object, public IAudioGroup {
public:
    AudioGroup() = default;  // a group set in a scene file, named by its _id
    explicit AudioGroup(std::string id);

    void Reflect(engine::FieldVisitor& v);

    const std::string& ID() const override { return _id; }
    void SetID(std::string id) { _id = std::move(id); }
    AudioSettingsLayer& Settings() override { return _settings; }

    IAudioStream* GetStream(std::string_view id) const override;
    IAudioStream* GetStreamByClip(const engine::AudioClip* clip) const override;
    IAudioStream* GetStreamByClip(std::string_view clipName) const override;
    std::optional<StreamList> GetStreams(std::string_view id) const override;
    std::optional<StreamList> GetStreamsByClip(const engine::AudioClip* clip) const override;
    std::optional<StreamList> GetStreamsByClip(std::string_view clipName) const override;

    // Only streams call these, when they join or leave. Add does not look for duplicates;
    // Remove takes out the first occurrence. The stream must be an AudioStream.
    void Add(IAudioStream* stream);
    bool Remove(IAudioStream* stream);

    // The live streams, in joining order.
    StreamList Streams() const;

private:
    template <class Match>
    IAudioStream* First(Match match) const;
    template <class Match>
    StreamList All(Match match) const;

    std::string _id;
    std::vector<engine::Ref<AudioStream>> _streams;
    AudioSettingsLayer _settings;
};

}  // namespace dravent
