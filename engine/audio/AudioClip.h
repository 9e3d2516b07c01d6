#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/ClipSamples.h"
#include "engine/audio/PcmAudio.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"

namespace engine {

// A sound held in memory as float frames (interleaved when stereo). Voices share the samples,
// so destroying a clip that is still playing lets the sound finish.
class AudioClip : public Object {
public:
    // channels 1 or 2, sampleRate > 0, samples a whole number of frames.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
    AudioClip(std::string name, PcmAudio audio);
    // At targetRate, converted as its samples are asked for: a scene names every sound it may
    // play, and most play long after its first frame, if at all.
    AudioClip(std::string name, PcmAudio audio, int targetRate);
    // The same from 16-bit samples as a file stores them.
    AudioClip(std::string name, WavCodec::Pcm16 audio, int targetRate);
    // Gives a stored sound's sample bytes, all `count` of them (a reader that fails reports it
    // and gives silence).
    using SampleReader = std::function<std::string()>;
    // The same from a checked file's layout, its samples read when first asked for: most sounds
    // a scene names play long after it starts, if at all.
    AudioClip(std::string name, WavCodec::Pcm16 layout, SampleReader read, int targetRate);

    // Reads a WAV file, named after the file's stem, converted to targetRate (0 keeps the file's
    // rate). Errors name the file and the fault.
    static Result<std::unique_ptr<AudioClip>> Load(const std::filesystem::path& path,
                                                   int targetRate);
    // The same from a WAV file's bytes; `where` names them in errors.
    static Result<std::unique_ptr<AudioClip>> FromWav(std::span<const uint8_t> bytes,
                                                      std::string name, std::string_view where,
                                                      int targetRate);
    // The same keeping a 16-bit file's bytes as its stored samples, not copying them.
    static Result<std::unique_ptr<AudioClip>> FromWav(std::string file, std::string name,
                                                      std::string_view where, int targetRate);
    // 16-bit PCM.
    Result<void> SaveWav(const std::filesystem::path& path) const;

    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    int64_t FrameCount() const { return _frames; }
    float Length() const { return float(double(FrameCount()) / _sampleRate); }
    // Every sample, converted by the time it returns (the main thread's).
    std::span<const float> Samples() const { return SharedSamples()->All(); }
    // The samples as a mixer plays them: converted as far as they are asked for.
    const std::shared_ptr<const ClipSamples>& SharedSamples() const;

private:
    int _channels;
    int _sampleRate;
    int64_t _frames;
    mutable std::shared_ptr<const ClipSamples> _samples;
    // Until the samples are first asked for: the sound at its own rate, or as the file stored it.
    mutable std::optional<PcmAudio> _unconverted;
    mutable std::optional<WavCodec::Pcm16> _stored;
    mutable SampleReader _readStored;  // until _stored's bytes are read
};

}  // namespace engine
