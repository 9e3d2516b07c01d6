#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/audio/IAudioSettingsContainer.h"

namespace engine {
class AudioClip;
}

namespace dravent {

class IAudioStream;

// A named collection of playing streams with its own settings layer. An empty id or clip name
// stands for "none": it finds nothing.
class IAudioGroup : public IAudioSettingsContainer {
public:
    using StreamList = std::vector<IAudioStream*>;

    virtual const std::string& ID() const = 0;
    // The first stream, in joining order, with that id / that very clip / a clip of that name.
    virtual IAudioStream* GetStream(std::string_view id) const = 0;
    virtual IAudioStream* GetStreamByClip(const engine::AudioClip* clip) const = 0;
    virtual IAudioStream* GetStreamByClip(std::string_view clipName) const = 0;
    // Every match in joining order (possibly none); no list at all for a missing argument.
    virtual std::optional<StreamList> GetStreams(std::string_view id) const = 0;
    virtual std::optional<StreamList> GetStreamsByClip(const engine::AudioClip* clip) const = 0;
    virtual std::optional<StreamList> GetStreamsByClip(std::string_view clipName) const = 0;
};

}  // namespace dravent
