/*
 * Holds a sound either as ready float samples or as a source still to be converted. Constructors
 * settle the channels, rate and frame count at once, while 16-bit data and audio needing another
 * rate wait for the first SharedSamples call. That call reads the stored bytes if need be, builds
 * the samples, drops the source and keeps the result for later calls. Load and FromWav choose
 * which form a clip starts in.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>
#include <utility>

#include "engine/audio/ResampleLinear.h"

namespace engine {

namespace {
std::unique_ptr<AudioClip> Converted(std::string name, PcmAudio audio, int targetRate) {
    return std::make_unique<AudioClip>(std::move(name), std::move(audio), targetRate);
}
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : Object(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frames(int64_t(samples.size()) / channels),
      _samples(std::make_shared<const ClipSamples>(channels, std::move(samples))) {
    // The frame count above has already divided by channels, so callers must pass 1 or 2.
    assert(channels == 1 || channels == 2);
    assert(sampleRate > 0);
    assert(_samples->FrameCount() == _frames);
}

AudioClip::AudioClip(std::string name, PcmAudio audio)
    : AudioClip(std::move(name), audio.channels, audio.sampleRate, std::move(audio.samples)) {}

// Delegates with no samples just to set the name, channels and rate; the body then supplies the
// real content.
AudioClip::AudioClip(std::string name, PcmAudio audio, int targetRate)
    : AudioClip(std::move(name), audio.channels, audio.sampleRate, {}) {
    if (targetRate <= 0 || targetRate == audio.sampleRate) {
        // Counted before the next line moves the samples out of audio.
        _frames = audio.FrameCount();
        _samples = std::make_shared<const ClipSamples>(audio.channels, std::move(audio.samples));
        return;
    }
    assert(audio.samples.size() % size_t(audio.channels) == 0);
    _sampleRate = targetRate;
    // The clip reports its converted rate and length from the start, though the conversion itself
    // has yet to run.
    _frames = ResampledFrameCount(audio.FrameCount(), audio.sampleRate, targetRate);
    // The delegated constructor left an empty but non-null block. SharedSamples takes a null
    // pointer as the sign that work remains, so without this reset the clip would stay silent.
    _samples.reset();
    _unconverted = std::move(audio);
}

AudioClip::AudioClip(std::string name, WavCodec::Pcm16 audio, int targetRate)
    : AudioClip(std::move(name), audio.channels, audio.sampleRate, {}) {
    assert(audio.count % size_t(audio.channels) == 0);
    // count covers all channels: 88200 stereo samples are 44100 frames.
    const int64_t frames = int64_t(audio.count) / audio.channels;
    const bool convert = targetRate > 0 && targetRate != audio.sampleRate;
    if (convert) _sampleRate = targetRate;
    _frames = convert ? ResampledFrameCount(frames, audio.sampleRate, targetRate) : frames;
    _samples.reset();
    _stored = std::move(audio);
}

// Here layout describes the sound, and read fetches its bytes when they are first wanted.
AudioClip::AudioClip(std::string name, WavCodec::Pcm16 layout, SampleReader read, int targetRate)
    : AudioClip(std::move(name), std::move(layout), targetRate) {
    _readStored = std::move(read);
}

const std::shared_ptr<const ClipSamples>& AudioClip::SharedSamples() const {
    if (_samples) return _samples;
    if (_readStored) {
        // The reader is taken out of the member before it is called, so it runs once and what it
        // captured is released afterwards.
        _stored->file = std::exchange(_readStored, nullptr)();
        // The reader's answer is taken to start with the first sample, with no header to skip.
        _stored->offset = 0;
        // Two bytes per 16-bit sample: a count of 1000 needs 2000 bytes, and a longer answer is
        // cut to that.
        _stored->file.resize(2 * _stored->count);  // a reader's short answer plays as silence
    }
    if (_stored)
        _samples = std::make_shared<const ClipSamples>(std::move(*_stored), _sampleRate);
    else
        _samples = std::make_shared<const ClipSamples>(std::move(*_unconverted), _sampleRate);
    // The source is no longer needed, and keeping it would hold the sound in memory twice.
    _stored.reset();
    _unconverted.reset();
    return _samples;
}

Result<std::unique_ptr<AudioClip>> AudioClip::Load(const std::filesystem::path& path,
                                                   int targetRate) {
    auto decoded = WavCodec::Load(path);
    if (!decoded) return decoded.GetError();
    // The clip is named after the file without folder or extension: sounds/hit.wav becomes "hit".
    return Converted(path.stem().string(), std::move(decoded).Value(), targetRate);
}

Result<std::unique_ptr<AudioClip>> AudioClip::FromWav(std::span<const uint8_t> bytes,
                                                      std::string name, std::string_view where,
                                                      int targetRate) {
    // Copies the bytes, since the clip may keep them for a later conversion, after the caller's
    // span has gone.
    return FromWav(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                   std::move(name), where, targetRate);
}

Result<std::unique_ptr<AudioClip>> AudioClip::FromWav(std::string file, std::string name,
                                                      std::string_view where, int targetRate) {
    // Three outcomes: an error, a 16-bit sound that is stored as it is, or an empty value, which
    // sends the file to the general decoder below.
    auto stored = WavCodec::CheckPcm16(file, where);
    if (!stored) return stored.GetError();
    if (stored.Value())
        return std::make_unique<AudioClip>(std::move(name), std::move(*stored.Value()), targetRate);
    // Still whole: CheckPcm16 takes the bytes only for a sound it returns.
    const std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(file.data()),
                                         file.size()};
    auto decoded = WavCodec::Decode(bytes, where);
    if (!decoded) return decoded.GetError();
    return Converted(std::move(name), std::move(decoded).Value(), targetRate);
}

Result<void> AudioClip::SaveWav(const std::filesystem::path& path) const {
    const std::span<const float> samples = Samples();
    // Written at the clip's own rate, which after a conversion is the target rate and not the
    // source file's.
    return WavCodec::Save(PcmAudio{_channels, _sampleRate, {samples.begin(), samples.end()}}, path);
}

}  // namespace engine
