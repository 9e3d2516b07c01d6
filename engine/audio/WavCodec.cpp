/*
 * Reads and writes RIFF WAVE sound. All reading passes through Walk, which takes its bytes from a
 * callback, so the same checks serve a file in memory and one read in parts. Decode turns the
 * checked data into floats, while CheckPcm16 and LocatePcm16 leave 16-bit PCM as stored and say
 * where it lies, in a form ClipSamples can convert later. For a valid file of another format those
 * two return an empty optional, which is not an error. Encode writes 16-bit PCM only. Faults carry
 * the caller's name for the source in front of the message.
 */
#include "engine/audio/WavCodec.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxSampleRate = 768000;
// Our sounds are seconds long; anything longer or bigger is not a sound we should hold in memory
// (the mixer resamples it to the device's rate, which multiplies it at low file rates).
constexpr uintmax_t kMaxFileBytes = uintmax_t(64) << 20;
constexpr uint64_t kMaxClipSeconds = 120;

// Put together byte by byte, so neither the host's byte order nor the alignment of p matters.
uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    // Each byte is widened to unsigned first; as a plain int, the top byte would be shifted into
    // the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

bool HasTag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}
// The tag comes from the file, so bytes outside printable ASCII are shown as '?' in messages.
std::string TagText(const uint8_t* p) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += (p[i] >= 32 && p[i] < 127) ? char(p[i]) : '?';
    return text;
}

struct Format {
    uint16_t encoding = 0;  // kFormatPcm or kFormatFloat
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

template <class... Parts>
Error Fault(std::string_view where, Parts&&... parts) {
    std::string message(where);
    message += ": ";
    (message += ... += std::forward<Parts>(parts));
    // The fold above appends the parts from left to right, so each must be something a string can
    // append; callers convert numbers first.
    return Error{std::move(message)};
}

// p holds at most the first 40 bytes of the chunk, while size is the length it declares. The
// length is tested before any field that depends on it is used.
Result<Format> ParseFormat(const uint8_t* p, uint32_t size, std::string_view where) {
    if (size < 16)
        return Fault(where, "'fmt ' chunk is ", std::to_string(size), " bytes, needs 16");
    Format f;
    f.encoding = ReadU16(p);
    f.channels = ReadU16(p + 2);
    // Capped so that a huge rate cannot turn negative in the cast; it then fails the range check
    // below.
    f.sampleRate = int(std::min<uint32_t>(ReadU32(p + 4), INT32_MAX));
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    // The real encoding of an extensible format sits in its sub-format. Once swapped in, it goes
    // through the same checks as a plain one.
    if (f.encoding == kFormatExtensible) {
        if (size < 40)
            return Fault(where, "extensible 'fmt ' chunk is ", std::to_string(size),
                         " bytes, needs 40");
        f.encoding = ReadU16(p + 24);  // first two bytes of the sub-format GUID
    }
    if (f.encoding != kFormatPcm && f.encoding != kFormatFloat)
        return Fault(where, "unsupported format: encoding ", std::to_string(f.encoding),
                     " (only integer PCM and 32-bit float)");
    if (f.encoding == kFormatPcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
        return Fault(where, "unsupported format: ", std::to_string(f.bits),
                     "-bit PCM (only 8, 16, 24 and 32)");
    if (f.encoding == kFormatFloat && f.bits != 32)
        return Fault(where, "unsupported format: ", std::to_string(f.bits), "-bit float (only 32)");
    if (f.channels != 1 && f.channels != 2)
        return Fault(where, "unsupported format: ", std::to_string(f.channels),
                     " channels (only mono and stereo)");
    if (f.sampleRate <= 0 || f.sampleRate > kMaxSampleRate)
        return Fault(where, "unsupported sample rate ", std::to_string(f.sampleRate), " Hz");
    // 16-bit stereo must give 2 * 16 / 8 = 4. Passing this also means blockAlign is not zero,
    // which Walk relies on when it divides by it.
    if (f.blockAlign != f.channels * f.bits / 8)
        return Fault(where, "block size ", std::to_string(f.blockAlign), " does not match ",
                     std::to_string(f.channels), " channels of ", std::to_string(f.bits), " bits");
    return f;
}

float ReadSample(const uint8_t* p, const Format& f) {
    if (f.encoding == kFormatFloat) {
        float v;
        // Copied rather than cast, as p need not be aligned for a float.
        std::memcpy(&v, p, 4);
        return v;
    }
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes about
            // 0.992.
            return (int(p[0]) - 128) / 128.0f;
        case 16:
            return int16_t(ReadU16(p)) / 32768.0f;
        case 24: {
            // The three bytes fill the top of the word, and the shift back down carries the sign
            // with it: FF FF FF becomes 0xFFFFFF00 and then -1.
            int32_t v =
                int32_t((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 24)) >>
                8;
            return float(v) / 8388608.0f;
        }
        default:
            // Divided as a double, since a float cannot hold every 32-bit integer; the value is
            // rounded once, at the end.
            return float(double(int32_t(ReadU32(p))) / 2147483648.0);
    }
}

// Where a checked file keeps its samples.
struct Layout {
    Format format;
    // Counted from the start of the file, past the chunk's own 8-byte header.
    uint64_t dataOffset = 0;
    // In bytes, without the pad byte; a whole number of frames once Walk has succeeded.
    uint64_t dataSize = 0;
};

// Walks a file's chunks, reading only their headers and the format, and checks it whole: every
// chunk inside the file, one format and one data chunk, whole frames, a sound's length.
Result<Layout> Walk(const WavCodec::ReadAt& read, uint64_t size, std::string_view where) {
    uint8_t head[12];
    // The size field in bytes 4 to 7 is not consulted; the chunks are held against the size passed
    // in.
    if (size < 12 || !read(0, 12, head) || !HasTag(head, "RIFF") || !HasTag(head + 8, "WAVE"))
        return Fault(where, "not a RIFF WAVE file");

    std::optional<Format> format;
    Layout layout;
    bool haveData = false;
    uint64_t at = 12;
    while (at + 8 <= size) {
        uint8_t header[8];
        if (!read(at, 8, header))
            return Fault(where, "cannot read the chunk at byte ", std::to_string(at));
        uint32_t chunk = ReadU32(header + 4);
        // Cannot wrap, because the loop condition leaves at least 8 bytes after at.
        uint64_t left = size - at - 8;
        if (chunk > left)
            return Fault(where, "truncated '", TagText(header), "' chunk at byte ",
                         std::to_string(at), " (declares ", std::to_string(chunk),
                         " bytes, file has ", std::to_string(left), ")");
        if (HasTag(header, "fmt ")) {
            uint8_t body[40] = {};  // the most a format reads
            // A short chunk leaves the rest of body zero, and ParseFormat turns it down by its
            // declared size.
            if (!read(at + 8, std::min<size_t>(chunk, sizeof body), body))
                return Fault(where, "cannot read the 'fmt ' chunk");
            auto parsed = ParseFormat(body, chunk, where);
            if (!parsed) return parsed.GetError();
            format = parsed.Value();
        } else if (HasTag(header, "data") && !haveData) {
            // Only the first data chunk gets here; a later one is passed over like an unknown
            // chunk.
            layout.dataOffset = at + 8;
            layout.dataSize = chunk;
            haveData = true;
        }
        // A 5-byte chunk at byte 12 takes 8 + 5 + 1 bytes, so the next one starts at 26. The sum
        // is 64-bit, so a size near 4 GiB does not wrap.
        at += 8 + uint64_t(chunk) + (chunk & 1);  // chunks are padded to even sizes
    }
    // One to seven bytes left over are a fault. When a last odd chunk lacks its pad byte, at ends
    // one past size, and that is accepted.
    if (at < size && at + 8 > size)
        return Fault(where, "truncated chunk header at byte ", std::to_string(at));
    if (!format) return Fault(where, "no 'fmt ' chunk");
    if (!haveData) return Fault(where, "no 'data' chunk");
    // Left until after the loop because the data chunk may come before the format that gives its
    // frame size.
    if (layout.dataSize % format->blockAlign != 0)
        return Fault(where, "'data' chunk of ", std::to_string(layout.dataSize),
                     " bytes ends inside a frame of ", std::to_string(format->blockAlign));
    const uint64_t frames = layout.dataSize / format->blockAlign;
    // At 48000 Hz the limit is 120 * 48000 = 5760000 frames.
    if (frames > kMaxClipSeconds * uint64_t(format->sampleRate))
        return Fault(where, std::to_string(frames), " frames at ",
                     std::to_string(format->sampleRate), " Hz last longer than ",
                     std::to_string(kMaxClipSeconds), " s");
    layout.format = *format;
    return layout;
}

// A file checked whole: its format and its sample data as stored.
struct Checked {
    Format format;
    // A view into the bytes given to Check, so those must outlive it.
    std::span<const uint8_t> data;
};

Result<Checked> Check(std::span<const uint8_t> bytes, std::string_view where) {
    const WavCodec::ReadAt inMemory = [bytes](uint64_t offset, size_t count, uint8_t* into) {
        // Comparing with what is left after offset avoids the overflow that offset + count could
        // have.
        if (offset > bytes.size() || count > bytes.size() - offset) return false;
        std::memcpy(into, bytes.data() + offset, count);
        return true;
    };
    auto layout = Walk(inMemory, bytes.size(), where);
    if (!layout) return layout.GetError();
    return Checked{layout.Value().format, bytes.subspan(size_t(layout.Value().dataOffset),
                                                        size_t(layout.Value().dataSize))};
}

}  // namespace

Result<PcmAudio> WavCodec::Decode(std::span<const uint8_t> bytes, std::string_view where) {
    auto checked = Check(bytes, where);
    if (!checked) return checked.GetError();
    const Format* format = &checked.Value().format;
    const std::span<const uint8_t> data = checked.Value().data;
    PcmAudio audio;
    audio.channels = format->channels;
    audio.sampleRate = format->sampleRate;
    int bytesPerSample = format->bits / 8;
    // One float per sample, not per frame; stereo stays interleaved.
    audio.samples.resize(data.size() / bytesPerSample);
    if (format->encoding != kFormatFloat && format->bits == 16) {
        const uint8_t* in = data.data();  // a loop the compiler keeps tight
        for (size_t i = 0; i < audio.samples.size(); ++i, in += 2)
            audio.samples[i] = ToFloat(int16_t(uint16_t(in[0] | (in[1] << 8))));
        return audio;
    }
    for (size_t i = 0; i < audio.samples.size(); ++i) {
        float v = ReadSample(data.data() + i * bytesPerSample, *format);
        // Only float files can fail here, as scaled integers are finite.
        if (!std::isfinite(v))
            return Fault(where, "sample ", std::to_string(i), " is not a finite number");
        audio.samples[i] = v;
    }
    return audio;
}

// Takes over the string only when it returns a Pcm16. On an error or another format the file is
// left as it was, so the caller can still decode it.
Result<std::optional<WavCodec::Pcm16>> WavCodec::CheckPcm16(std::string& file,
                                                            std::string_view where) {
    const std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(file.data()),
                                         file.size()};
    auto checked = Check(bytes, where);
    if (!checked) return checked.GetError();
    const Format& format = checked.Value().format;
    if (format.encoding == kFormatFloat || format.bits != 16) return std::optional<Pcm16>();
    const std::span<const uint8_t> data = checked.Value().data;
    // Kept as a number rather than a pointer, because moving the string may move its bytes: short
    // strings can live inside the object itself.
    const size_t offset = size_t(data.data() - bytes.data());
    // Counts samples across all channels; the frame count is this divided by the channels.
    const size_t count = data.size() / 2;
    return std::optional<Pcm16>(
        Pcm16{format.channels, format.sampleRate, std::move(file), offset, count});
}

Result<std::optional<WavCodec::Pcm16>> WavCodec::LocatePcm16(const ReadAt& read, uint64_t size,
                                                             std::string_view where) {
    auto layout = Walk(read, size, where);
    if (!layout) return layout.GetError();
    const Format& format = layout.Value().format;
    if (format.encoding == kFormatFloat || format.bits != 16) return std::optional<Pcm16>();
    // No bytes are taken along: the file member stays empty, and the offset counts from the start
    // of what read reads.
    return std::optional<Pcm16>(Pcm16{format.channels,
                                      format.sampleRate,
                                      {},
                                      size_t(layout.Value().dataOffset),
                                      size_t(layout.Value().dataSize / 2)});
}

Result<PcmAudio> WavCodec::Load(const std::filesystem::path& path) {
    const std::string where = path.string();
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Fault(where, "cannot read: ", ec.message());
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes)
        return Fault(where, "file of ", std::to_string(size), " bytes is too large for a sound");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    // read also fails when fewer than size bytes arrive, so a file that shrank after it was
    // measured is not decoded.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return Fault(where, "cannot read: ", std::strerror(errno));
    return Decode(bytes, where);
}

std::vector<uint8_t> WavCodec::Encode(const PcmAudio& audio) {
    const uint32_t dataBytes = uint32_t(audio.samples.size() * 2);
    std::vector<uint8_t> out;
    // The header is 12 bytes of RIFF, 8 + 16 of format and 8 of data header, 44 in all.
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Everything after this field: 4 for the WAVE tag, 24 for the format chunk, 8 for the data
    // header, then the samples.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, uint16_t(audio.channels));
    PutU32(out, uint32_t(audio.sampleRate));
    PutU32(out, uint32_t(audio.sampleRate * audio.channels * 2));
    PutU16(out, uint16_t(audio.channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : audio.samples) {
        // Non-finite samples become silence, since clamp would let a NaN through to the rounding.
        // Full scale 1.0 gives 32768, one more than 16 bits hold, so the level is clamped again to
        // 32767.
        float clipped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // The decoder's scale, so a round trip is off by rounding only.
        long level = std::clamp(std::lrint(clipped * 32768.0f), -32768L, 32767L);
        PutU16(out, uint16_t(int16_t(level)));
    }
    return out;
}

Result<void> WavCodec::Save(const PcmAudio& audio, const std::filesystem::path& path) {
    std::vector<uint8_t> bytes = Encode(audio);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Fault(path.string(), "cannot write: ", std::strerror(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closed before the test so that a failure to flush the last buffered bytes is reported; the
    // destructor would drop it.
    out.close();
    if (!out) return Fault(path.string(), "cannot write: ", std::strerror(errno));
    return {};
}

}  // namespace engine
