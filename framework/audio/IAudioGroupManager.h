#pragma once
#include <string_view>

#include "framework/audio/IAudioGroup.h"

namespace dravent {

// The groups of the run, with the two standard ones; lookups across every group.
class IAudioGroupManager {
public:
    virtual ~IAudioGroupManager() = default;

    virtual IAudioGroup* DefaultGroup() const = 0;
    virtual IAudioGroup* MusicGroup() const = 0;
    // The group with that id, made (and kept) when there is none yet; nullptr for an empty id.
    virtual IAudioGroup* GetGroup(std::string_view id) = 0;
    // The first non-empty answer of the groups in order.
    virtual IAudioStream* GetStream(std::string_view id) const = 0;
    virtual IAudioStream* GetStreamByClip(const engine::AudioClip* clip) const = 0;
    virtual IAudioStream* GetStreamByClip(std::string_view clipName) const = 0;
    // Every group's answer, in group order; empty (never missing) for a missing argument.
    virtual IAudioGroup::StreamList GetStreams(std::string_view id) const = 0;
    virtual IAudioGroup::StreamList GetStreamsByClip(const engine::AudioClip* clip) const = 0;
    virtual IAudioGroup::StreamList GetStreamsByClip(std::string_view clipName) const = 0;
};

}  // namespace dravent
