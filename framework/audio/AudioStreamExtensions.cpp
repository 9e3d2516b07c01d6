/*
 * Forwards each change to the concrete stream and returns the pointer it was given, so calls can
 * be chained; a null passes down the whole chain, with one warning per call.
 */
#include "framework/audio/AudioStreamExtensions.h"

#include <cassert>

#include "framework/audio/AudioLog.h"

namespace dravent {

AudioStream* AudioStreamExtensions::Found(IAudioStream* stream) {
    if (!stream) {
        AudioLog(engine::LogType::Warning, "Stream not found.");
        return nullptr;
    }
    auto* audioStream = dynamic_cast<AudioStream*>(stream);
    // With asserts compiled out, a stream of another type gives null here, and the calling method
    // leaves it unchanged.
    assert(audioStream && "streams are AudioStream components");
    return audioStream;
}

IAudioStream* AudioStreamExtensions::SetID(IAudioStream* stream, std::string id) {
    if (AudioStream* s = Found(stream)) s->SetID(std::move(id));
    return stream;
}

IAudioStream* AudioStreamExtensions::SetOnComplete(IAudioStream* stream,
                                                   AudioStream::CompleteCallback callback) {
    if (AudioStream* s = Found(stream)) s->SetOnComplete(std::move(callback));
    return stream;
}

IAudioStream* AudioStreamExtensions::SetOverrideGroupFlags(IAudioStream* stream,
                                                           OverrideSettingsFlag flags) {
    if (AudioStream* s = Found(stream)) s->SetOverrideGroupFlags(flags);
    return stream;
}

IAudioStream* AudioStreamExtensions::Stop(IAudioStream* stream) {
    // Completion callbacks run inside this call. A pooled stream may be back in its pool when the
    // pointer is returned, so further chained calls would no longer concern the stopped sound.
    if (AudioStream* s = Found(stream)) s->Stop();
    return stream;
}

}  // namespace dravent
