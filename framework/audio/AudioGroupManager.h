#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "framework/audio/AudioGroup.h"
#include "framework/audio/IAudioGroupManager.h"

namespace dravent {

// The run's audio groups: "Music" and "Default" from the start, more on demand. Groups are
// never removed. One per run, kept across scene loads; a second one removes itself.
class AudioGroupManager final : public engine::Component, public IAudioGroupManager {
    ENGINE_COMPONENT(AudioGroupManager)
public:
    struct Constants {
        static constexpr std::string_view MusicGroupID = "Music";
        static constexpr std::string_view DefaultGroupID = "Default";
    };

    // The running manager, or nullptr.
    static IAudioGroupManager* Instance();

    AudioGroup* DefaultGroup() const override { return _defaultGroup; }
    AudioGroup* MusicGroup() const override { return _musicGroup; }
    AudioGroup* GetGroup(std::string_view id) override;
    IAudioStream* GetStream(std::string_view id) const override;
    IAudioStream* GetStreamByClip(const engine::AudioClip* clip) const override;
    IAudioStream* GetStreamByClip(std::string_view clipName) const override;
    IAudioGroup::StreamList GetStreams(std::string_view id) const override;
    IAudioGroup::StreamList GetStreamsByClip(const engine::AudioClip* clip) const override;
    IAudioGroup::StreamList GetStreamsByClip(std::string_view clipName) const override;

    size_t GroupCount() const { return _groups.size(); }
    AudioGroup& GroupAt(size_t index) const { return *_groups[index]; }

    void Reflect(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    template <class Ask>
    IAudioStream* FirstAnswer(Ask ask) const;
    template <class Ask>
    IAudioGroup::StreamList AllAnswers(Ask ask) const;

    // Scene-set groups come first; "Music" and "Default" are added when missing. Streams point
    // at groups: each group keeps its address for the manager's life.
    std::vector<std::unique_ptr<AudioGroup>> _groups;
    AudioGroup* _musicGroup = nullptr;
    AudioGroup* _defaultGroup = nullptr;
};

}  // namespace dravent
