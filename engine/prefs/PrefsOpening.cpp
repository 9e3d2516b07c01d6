/*
 * Hands over one store, opened by a worker or, failing that, on demand.
 */
#include "engine/prefs/PrefsOpening.h"

#include "engine/prefs/Prefs.h"

namespace engine {

PrefsOpening::PrefsOpening(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return;
    _file = dataDir / Prefs::kFileName;
#ifndef __EMSCRIPTEN__
    _worker = WorkerThread([this] { _store = PrefsStore::Open(_file); });
#endif
}

PrefsOpening::~PrefsOpening() {
    _worker.Wait();
}

std::unique_ptr<PrefsStore> PrefsOpening::Take() {
    _worker.Wait();
    if (!_store && !_file.empty()) _store = PrefsStore::Open(_file);
    // An empty path makes every later call return nullptr instead of opening the file again.
    _file.clear();
    return std::move(_store);
}

}  // namespace engine
