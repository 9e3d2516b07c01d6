#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// One running copy per data folder: two would each keep their own idea of the saves, and the
// last to write would win. The lock is the operating system's on "<name>.lock" in the folder,
// so a copy that is killed gives it back with its open files and never leaves a stale one.
class DataFolderLock {
public:
    // Takes the lock. Fails with a message naming the folder (and the holder's process id when
    // it wrote one) while another copy holds it. A folder where no lock file can be made is not
    // a reason to refuse the run: the store then keeps to memory anyway; that is a warning.
    static Result<DataFolderLock> Take(const std::filesystem::path& folder,
                                       const std::string& programName);

    DataFolderLock() = default;
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    ~DataFolderLock();

    bool Held() const { return _fd >= 0; }
    // Why no lock is held though the run goes on; empty when it is held.
    const std::string& Warning() const { return _warning; }

private:
    int _fd = -1;
    std::string _warning;
};

}  // namespace engine
