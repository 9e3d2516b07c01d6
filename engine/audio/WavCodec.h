#pragma once
#include <cstdint>
#include <filesystem>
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

    // Samples outside [-1, 1] are clipped.
    static std::vector<uint8_t> Encode(const PcmAudio& audio);
    static Result<void> Save(const PcmAudio& audio, const std::filesystem::path& path);
};

}  // namespace engine
