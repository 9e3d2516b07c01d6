/*
 * Guards a data folder with a non-blocking flock that lasts as long as its descriptor stays open.
 * Take ends in one of three ways: an object that owns the locked descriptor, an object with only a
 * warning when locking is not possible, or a failure when another holder has it. Ownership then
 * moves with the object, and the destructor's close releases the lock. In a browser build Take
 * returns an empty object.
 */
#include "engine/app/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

// The source is left at -1, so its destructor does not close the descriptor this object now owns.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _warning(std::move(other._warning)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
#if !defined(__EMSCRIPTEN__)
        if (_fd >= 0) ::close(_fd);
#endif
        _fd = std::exchange(other._fd, -1);
        _warning = std::move(other._warning);
    }
    return *this;
}

#if defined(__EMSCRIPTEN__)
// One page owns the browser's storage; there is no second process to keep out.
Result<DataFolderLock> DataFolderLock::Take(const std::filesystem::path&, const std::string&) {
    return DataFolderLock{};
}

DataFolderLock::~DataFolderLock() = default;
#else
Result<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder,
                                            const std::string& programName) {
    DataFolderLock lock;
    const std::filesystem::path file = folder / (programName + ".lock");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // There is no O_TRUNC, since the file may hold the id of a running holder that is read below.
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor and with it
    // the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        lock._warning = "cannot make the lock file " + file.string() + " (" + std::strerror(errno) +
                        "); a second copy on this folder is not kept out";
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because pread and close may overwrite errno.
        const int why = errno;
        std::string holder;
        char text[32] = {};
        if (const ssize_t n = ::pread(fd, text, sizeof text - 1, 0); n > 0) {
            holder = std::string(text, static_cast<size_t>(n));
            // "1234\n" becomes "1234". For nothing but blanks the search gives npos, npos + 1
            // wraps to 0, and the text is emptied.
            holder.erase(holder.find_last_not_of(" \n") + 1);
        }
        ::close(fd);
        // EWOULDBLOCK means somebody else holds the lock; other errors mean locking itself did not
        // work, and the run goes on with a warning.
        if (why != EWOULDBLOCK) {
            lock._warning = "cannot lock " + file.string() + " (" + std::strerror(why) +
                            "); a second copy on this folder is not kept out";
            return lock;
        }
        return Result<DataFolderLock>::Fail(
            "another " + programName + (holder.empty() ? "" : " (process " + holder + ")") +
            " is running on the data folder " + folder.string() +
            "; only one may use it at a time (close it, or give this one another --data-dir)");
    }
    // The holder's id, for the message a second copy prints.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Without it the lock still holds; the message then names no process.
    const bool idWritten = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) ==
                                                          static_cast<ssize_t>(pid.size());
    (void)idWritten;
    // Only from here does the object own the descriptor; the failure branches above close it by
    // hand.
    lock._fd = fd;
    return lock;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}
#endif

}  // namespace engine
