#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/PcmAudio.h"
#include "engine/core/Result.h"

namespace engine {

// RIFF WAVE files: reads integer PCM (8, 16, 24, 32 bit) and 32-bit float, mono or stereo, at
// any rate; writes 16-bit PCM. Errors name the source and the fault.
class WavCodec {
public:
    // `where` names the bytes' origin in error messages (usually the file path).
    static Result<PcmAudio> Decode(std::span<const uint8_t> bytes, std::string_view where);
    static Result<PcmAudio> Load(const std::filesystem::path& path);

    // A 16-bit PCM sound (every shipped one) with its samples as stored: the file's bytes are
    // kept as read, not copied (a start-up loads every sound its first scene names).
    struct Pcm16 {
        int channels = 1;
        int sampleRate = 0;
        std::string file;
        size_t offset = 0;  // of the first sample in `file`
        size_t count = 0;   // samples, all channels

        int16_t Sample(size_t i) const {
            const auto* at = reinterpret_cast<const uint8_t*>(file.data()) + offset + 2 * i;
            return int16_t(uint16_t(at[0] | (at[1] << 8)));
        }
    };
    // Checks the file as Decode does but leaves a 16-bit PCM one's samples as stored, to be
    // converted when needed; nothing for other encodings (Decode those).
    // Moves `file` out only for a sound it returns.
    static Result<std::optional<Pcm16>> CheckPcm16(std::string& file, std::string_view where);
    // Reads `bytes` bytes at `offset` into `into`; false when it cannot.
    using ReadAt = std::function<bool(uint64_t offset, size_t bytes, uint8_t* into)>;
    // The same check from the file's chunk headers alone, read as needed: a 16-bit PCM sound's
    // layout (no `file` bytes yet: its samples are `count` at `offset`), nothing for others.
    static Result<std::optional<Pcm16>> LocatePcm16(const ReadAt& read, uint64_t size,
                                                    std::string_view where);
    static float ToFloat(int16_t sample) { return float(sample) * (1.0f / 32768.0f); }

    // Samples outside [-1, 1] are clipped.
    static std::vector<uint8_t> Encode(const PcmAudio& audio);
    static Result<void> Save(const PcmAudio& audio, const std::filesystem::path& path);
};

}  // namespace engine
