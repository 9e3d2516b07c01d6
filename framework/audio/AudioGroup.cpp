/*
 * Keeps the streams of one group and answers lookups by stream ID, clip or clip name. Each lookup
 * pairs a small predicate with First, which stops at the first match, or All, which collects every
 * match in joining order. Both skip handles whose stream is gone, so callers get live pointers
 * only. Nothing is cached: a lookup walks the list again and sees the IDs and clips of that
 * moment.
 */
#include "framework/audio/AudioGroup.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioClip.h"
#include "framework/audio/AudioStream.h"

namespace dravent {

AudioGroup::AudioGroup(std::string id) : _id(std::move(id)) {}

void AudioGroup::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_id", _id);
    engine::Field(v, "_settings", _settings);
}

template <class Match>
IAudioStream* AudioGroup::First(Match match) const {
    for (const auto& stream : _streams)
        if (stream && match(*stream)) return stream.Get();
    return nullptr;
}

template <class Match>
IAudioGroup::StreamList AudioGroup::All(Match match) const {
    StreamList found;
    for (const auto& stream : _streams)
        if (stream && match(*stream)) found.push_back(stream.Get());
    return found;
}

namespace {

auto WithId(std::string_view id) {
    return [id](const AudioStream& s) { return s.ID() == id; };
}
auto WithClip(const engine::AudioClip* clip) {
    return [clip](const AudioStream& s) { return s.Clip() == clip; };
}
auto WithClipName(std::string_view name) {
    // A stream may have no clip; the test in front keeps Name() from being called on null.
    return [name](const AudioStream& s) { return s.Clip() && s.Clip()->Name() == name; };
}

}  // namespace

IAudioStream* AudioGroup::GetStream(std::string_view id) const {
    return id.empty() ? nullptr : First(WithId(id));
}

IAudioStream* AudioGroup::GetStreamByClip(const engine::AudioClip* clip) const {
    return clip ? First(WithClip(clip)) : nullptr;
}

IAudioStream* AudioGroup::GetStreamByClip(std::string_view clipName) const {
    return clipName.empty() ? nullptr : First(WithClipName(clipName));
}

std::optional<IAudioGroup::StreamList> AudioGroup::GetStreams(std::string_view id) const {
    // No ID gives nullopt, while an ID that matches nothing gives an empty list, so a caller can
    // tell the two apart.
    if (id.empty()) return std::nullopt;
    return All(WithId(id));
}

std::optional<IAudioGroup::StreamList> AudioGroup::GetStreamsByClip(
    const engine::AudioClip* clip) const {
    if (!clip) return std::nullopt;
    return All(WithClip(clip));
}

std::optional<IAudioGroup::StreamList> AudioGroup::GetStreamsByClip(
    std::string_view clipName) const {
    if (clipName.empty()) return std::nullopt;
    return All(WithClipName(clipName));
}

void AudioGroup::Add(IAudioStream* stream) {
    auto* audioStream = dynamic_cast<AudioStream*>(stream);
    assert(audioStream && "a group holds AudioStream components only");
    // With asserts compiled out, null or another kind of stream is dropped here, so the list never
    // takes in a failed cast.
    if (audioStream) _streams.emplace_back(audioStream);
}

bool AudioGroup::Remove(IAudioStream* stream) {
    auto* audioStream = dynamic_cast<AudioStream*>(stream);
    auto it = std::find_if(_streams.begin(), _streams.end(),
                           [audioStream](const auto& s) { return s.Get() == audioStream; });
    // The null test matters even after a hit: a null audioStream compares equal to a handle whose
    // stream is gone, and without the test that entry would be erased and true returned.
    if (!audioStream || it == _streams.end()) return false;
    _streams.erase(it);
    return true;
}

IAudioGroup::StreamList AudioGroup::Streams() const {
    return All([](const AudioStream&) { return true; });
}

}  // namespace dravent
