/*
 * Builds WAV files in memory, byte by byte, for the decoder tests. FormatChunk and Chunk make the
 * parts, Riff joins them in the order given, and Wav covers the usual format-then-data case.
 * Nothing is validated, so tests can describe broken files on purpose.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

// Hand-made RIFF files, so decoder tests do not lean on our own encoder.
struct WavLayout {
    uint16_t encoding = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 48000;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: channels * bits / 8
    bool extensible = false;
};

// Low byte first, as RIFF requires: 0x4000 in two bytes becomes 00 40. At most 4 bytes, the width
// of v.
inline void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A declaredSize of zero or more replaces the real size in the header, which lets a chunk claim
// more bytes than it holds.
inline std::vector<uint8_t> Chunk(const std::string& tag, const std::vector<uint8_t>& body,
                                  int64_t declaredSize = -1) {
    std::vector<uint8_t> out(tag.begin(), tag.end());
    PutLe(out, uint32_t(declaredSize < 0 ? int64_t(body.size()) : declaredSize), 4);
    out.insert(out.end(), body.begin(), body.end());
    // RIFF chunks start on even offsets. The pad byte is not part of the declared size: a 3-byte
    // body declares 3 but occupies 12 bytes with its header.
    if (body.size() % 2) out.push_back(0);
    return out;
}

inline std::vector<uint8_t> FormatChunk(const WavLayout& f) {
    std::vector<uint8_t> body;
    uint16_t block = uint16_t(f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8);
    PutLe(body, f.extensible ? 0xFFFE : f.encoding, 2);
    PutLe(body, f.channels, 2);
    PutLe(body, f.sampleRate, 4);
    PutLe(body, f.sampleRate * block, 4);
    PutLe(body, block, 2);
    PutLe(body, f.bits, 2);
    if (f.extensible) {
        PutLe(body, 22, 2);      // extension size
        PutLe(body, f.bits, 2);  // valid bits
        // Speaker mask: front left and right for stereo, front centre otherwise.
        PutLe(body, f.channels == 2 ? 3 : 4, 4);
        PutLe(body, f.encoding, 2);  // sub-format GUID starts with the encoding
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        body.insert(body.end(), rest, rest + 14);
    }
    return Chunk("fmt ", body);
}

inline std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The size covers "WAVE" and the chunks, not the 8 bytes of tag and size before them.
    PutLe(out, uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<uint8_t> Wav(const WavLayout& f, const std::vector<uint8_t>& data) {
    return Riff({FormatChunk(f), Chunk("data", data)});
}

}  // namespace engine::test
