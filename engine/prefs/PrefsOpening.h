#pragma once
#include <filesystem>
#include <memory>

#include "engine/core/WorkerThread.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

// The preference store of a data folder, opened on a worker while the program sets up: a first
// launch's file is written and flushed off the main thread. In a browser the page's thread may
// not wait, so there it opens when taken.
class PrefsOpening {
public:
    // Starts opening "<dataDir>/prefs.db"; with no folder, there is nothing to open.
    explicit PrefsOpening(const std::filesystem::path& dataDir);
    ~PrefsOpening();
    PrefsOpening(const PrefsOpening&) = delete;
    PrefsOpening& operator=(const PrefsOpening&) = delete;

    // The opened store, waiting for it if needed; nullptr without a folder, or once taken.
    std::unique_ptr<PrefsStore> Take();

private:
    std::filesystem::path _file;
    std::unique_ptr<PrefsStore> _store;  // the worker's until it has ended
    WorkerThread _worker;
};

}  // namespace engine
