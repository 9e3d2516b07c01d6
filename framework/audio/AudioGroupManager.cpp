/*
 * Owns the audio groups and spreads stream lookups over them. FirstAnswer returns the first
 * non-null result and AllAnswers joins the lists, both in the order of _groups, so a stream in an
 * earlier group wins over one in a later group. GetGroup is the one place here that adds a group
 * in code; the stream lookups leave the list as it is.
 */
#include "framework/audio/AudioGroupManager.h"

#include "engine/core/World.h"
#include "framework/util/ServiceInstance.h"

namespace dravent {

namespace {
AudioGroupManager* gInstance = nullptr;
}

IAudioGroupManager* AudioGroupManager::Instance() {
    return gInstance;
}

void AudioGroupManager::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_groups", _groups);
}

void AudioGroupManager::OnCreate() {
    if (!ServiceInstance::Claim(gInstance, *this)) {
        // A manager that fails the claim returns before the lookups below, so its _musicGroup and
        // _defaultGroup stay null.
        Owner().SetActive(false);
        return;
    }
    _musicGroup = GetGroup(Constants::MusicGroupID);
    _defaultGroup = GetGroup(Constants::DefaultGroupID);
}

void AudioGroupManager::OnDestroy() {
    ServiceInstance::Release(gInstance, *this);
}

AudioGroup* AudioGroupManager::GetGroup(std::string_view id) {
    if (id.empty()) return nullptr;
    for (const auto& group : _groups)
        if (group->ID() == id) return group.get();
    // Growing the vector may move the unique_ptrs but not the groups they own, so pointers handed
    // out earlier stay valid.
    _groups.push_back(std::make_unique<AudioGroup>(std::string(id)));
    return _groups.back().get();
}

template <class Ask>
IAudioStream* AudioGroupManager::FirstAnswer(Ask ask) const {
    for (const auto& group : _groups)
        if (IAudioStream* found = ask(*group)) return found;
    return nullptr;
}

template <class Ask>
IAudioGroup::StreamList AudioGroupManager::AllAnswers(Ask ask) const {
    IAudioGroup::StreamList all;
    // The condition tests for nullopt, not for an empty list: groups answering with 2, 0 and 1
    // streams give 3 in all, and an empty ID or null clip gives an empty list.
    for (const auto& group : _groups)
        if (auto found = ask(*group)) all.insert(all.end(), found->begin(), found->end());
    return all;
}

IAudioStream* AudioGroupManager::GetStream(std::string_view id) const {
    return FirstAnswer([id](const AudioGroup& g) { return g.GetStream(id); });
}

IAudioStream* AudioGroupManager::GetStreamByClip(const engine::AudioClip* clip) const {
    return FirstAnswer([clip](const AudioGroup& g) { return g.GetStreamByClip(clip); });
}

IAudioStream* AudioGroupManager::GetStreamByClip(std::string_view clipName) const {
    return FirstAnswer([clipName](const AudioGroup& g) { return g.GetStreamByClip(clipName); });
}

IAudioGroup::StreamList AudioGroupManager::GetStreams(std::string_view id) const {
    return AllAnswers([id](const AudioGroup& g) { return g.GetStreams(id); });
}

IAudioGroup::StreamList AudioGroupManager::GetStreamsByClip(const engine::AudioClip* clip) const {
    return AllAnswers([clip](const AudioGroup& g) { return g.GetStreamsByClip(clip); });
}

IAudioGroup::StreamList AudioGroupManager::GetStreamsByClip(std::string_view clipName) const {
    return AllAnswers([clipName](const AudioGroup& g) { return g.GetStreamsByClip(clipName); });
}

}  // namespace dravent
