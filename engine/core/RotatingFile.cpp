/*
 * Appends text to a file and moves that file aside when the next write would pass the limit. Open
 * sets the path and starting size, Append checks the size before writing and calls Rotate when
 * needed, and Rotate closes, renames and reopens. The reason for a failed rotation waits in
 * _problem until TakeProblem collects it.
 */
#include "engine/core/RotatingFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {

RotatingFile::~RotatingFile() {
    Close();
}

std::filesystem::path RotatingFile::PreviousOf(const std::filesystem::path& file) {
    std::filesystem::path previous = file;
    previous += ".1";
    return previous;
}

Result<void> RotatingFile::Open(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        return Result<void>::Fail("cannot create the folder " + file.parent_path().string() + " (" +
                                  ec.message() + ")");
    std::FILE* opened = std::fopen(file.c_str(), "a");
    if (!opened)
        return Result<void>::Fail("cannot open " + file.string() + " for writing (" +
                                  std::strerror(errno) + ")");
    // The old file is closed only once the new one is open, so a failed Open leaves the current
    // one in use.
    Close();
    _file = opened;
    _path = file;
    const auto size = std::filesystem::file_size(file, ec);
    _size = ec ? 0 : static_cast<uint64_t>(size);
    _nextTry = 0;
    return {};
}

void RotatingFile::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
}

Result<void> RotatingFile::Append(std::string_view text) {
    if (!_file) return Result<void>::Fail("no file is open");
    // With a limit of 100 and 90 bytes written, 10 more still fit but 20 rotate first. If the
    // rename fails, _nextTry becomes 190 and no rotation is tried below that size.
    if (_size > 0 && _size + text.size() > _limit && _size >= _nextTry) {
        if (Result<void> rotated = Rotate(); !rotated) {
            _problem = rotated.ErrorMessage();
            _nextTry = _size + _limit;  // not a failing rename for every line
        }
        if (!_file) return Result<void>::Fail(_problem);
    }
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() || std::fflush(_file) != 0)
        return Result<void>::Fail("cannot write to " + _path.string() + " (" +
                                  std::strerror(errno) + ")");
    _size += text.size();
    return {};
}

Result<void> RotatingFile::Rotate() {
    const std::filesystem::path previous = PreviousOf(_path);
    // Closed before the rename, as an open stream could block it or follow the moved file.
    std::fclose(_file);
    _file = nullptr;
    std::error_code ec;
    std::filesystem::rename(_path, previous, ec);
    std::string why;
    if (ec)
        why = "cannot move " + _path.string() + " to " + previous.string() + " (" + ec.message() +
              "); it goes on growing";
    // Reopened even after a failed rename, so writing continues in the same file.
    _file = std::fopen(_path.c_str(), "a");
    if (!_file)
        return Result<void>::Fail("cannot open " + _path.string() + " for writing (" +
                                  std::strerror(errno) + ")");
    if (!why.empty()) return Result<void>::Fail(why);
    _size = 0;
    _nextTry = 0;
    return {};
}

std::string RotatingFile::TakeProblem() {
    return std::exchange(_problem, {});
}

}  // namespace engine
