#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "engine/audio/PcmAudio.h"
#include "engine/audio/WavCodec.h"

namespace engine {

// A clip's float frames at the rate it plays at (interleaved when stereo), made from the sound
// as stored as far as they are asked for: a piece of music that starts with the first frame
// costs what has been played of it, not its whole length. The frames below Ready() never change
// again and may be read from any thread. Prepare is for the thread that mixes: it never
// allocates, frees or waits; one thread converts at a time.
class ClipSamples {
public:
    // Frames converted ahead of what was asked for, so that a mix converts a piece every few
    // calls rather than a sliver every call.
    static constexpr int64_t kPieceFrames = 4096;

    // Already at their rate.
    ClipSamples(int channels, std::vector<float> samples);
    // To be converted to targetRate from a sound at its own rate, or as a file stores it.
    ClipSamples(PcmAudio source, int targetRate);
    ClipSamples(WavCodec::Pcm16 source, int targetRate);
    ClipSamples(const ClipSamples&) = delete;
    ClipSamples& operator=(const ClipSamples&) = delete;

    int Channels() const { return _channels; }
    int64_t FrameCount() const { return _frames; }
    const float* Data() const { return _data; }
    int64_t Ready() const { return _ready.load(std::memory_order_acquire); }

    // Converts at least the first `frames` frames unless another thread is converting this clip
    // right now; returns how many are ready.
    int64_t Prepare(int64_t frames) const noexcept;
    // Every frame; waits for another thread's piece.
    std::span<const float> All() const;

private:
    void Convert(int64_t from, int64_t to) const noexcept;

    int _channels;
    int64_t _frames = 0;
    uint64_t _step = 0;
    std::variant<std::vector<float>, PcmAudio, WavCodec::Pcm16> _source;
    std::unique_ptr<float[]> _converted;  // not zeroed: a page is touched when its frames are made
    const float* _data = nullptr;
    mutable std::atomic<int64_t> _ready{0};
    mutable std::atomic<bool> _converting{false};
};

}  // namespace engine
