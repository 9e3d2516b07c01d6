#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// An append-only text file that starts afresh once it would pass a size limit, keeping the
// one before as "<file>.1": a game installed for years must not fill the phone. Each Append
// is flushed at once and a rotation happens only between two of them, so nothing written is
// lost by it; only the file before the previous one is dropped.
class RotatingFile {
public:
    explicit RotatingFile(uint64_t limitBytes) : _limit(limitBytes) {}
    ~RotatingFile();
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;

    // Opens `file` for appending (its folder made when missing); the reason in words when not.
    Result<void> Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return _file != nullptr; }
    const std::filesystem::path& Path() const { return _path; }

    // Writes and flushes `text`, rotating first when the file holds something and `text` would
    // take it past the limit. Fails only when `text` could not be written. A rotation that
    // could not be made leaves the text appended to the current file and says why once
    // through TakeProblem().
    Result<void> Append(std::string_view text);
    // What went wrong with the last rotation, once; empty when nothing did.
    std::string TakeProblem();

    void SetLimit(uint64_t limitBytes) { _limit = limitBytes; }
    static std::filesystem::path PreviousOf(const std::filesystem::path& file);

private:
    Result<void> Rotate();

    uint64_t _limit;
    std::FILE* _file = nullptr;
    std::filesystem::path _path;
    uint64_t _size = 0;
    uint64_t _nextTry = 0;  // after a failed rotation: the size at which to try again
    std::string _problem;
};

}  // namespace engine
