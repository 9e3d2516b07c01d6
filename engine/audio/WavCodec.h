#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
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

    // A 16-bit PCM sound (every shipped one) with its samples as stored.
    struct Pcm16 {
        int channels = 1;
        int sampleRate = 0;
        std::vector<int16_t> samples;
    };
    // Checks the file as Decode does but leaves a 16-bit PCM one's samples as stored, to be
    // converted when needed; nothing for other encodings (Decode those).
    static Result<std::optional<Pcm16>> CheckPcm16(std::span<const uint8_t> bytes,
                                                   std::string_view where);
    static PcmAudio ToFloat(const Pcm16& pcm);

    // Samples outside [-1, 1] are clipped.
    static std::vector<uint8_t> Encode(const PcmAudio& audio);
    static Result<void> Save(const PcmAudio& audio, const std::filesystem::path& path);
};

}  // namespace engine
