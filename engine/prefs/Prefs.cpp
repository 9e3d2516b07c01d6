/*
 * Opens the run's preference store, commits it and passes its troubles to the log. The
 * constructors all end in the one that takes a store, which reports the warnings gathered while
 * opening. Commit then runs at the end of a frame and once more from the destructor.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Trace.h"
#include "engine/prefs/PrefsOpening.h"
#include "engine/prefs/WriteBack.h"

namespace engine {

Prefs::Prefs(World& world) : Prefs(world, OpenFor(world)) {}

Prefs::Prefs(World& world, PrefsOpening& opening)
    : Prefs(world, [&] {
          std::unique_ptr<PrefsStore> store = opening.Take();
          return store ? std::move(store) : OpenFor(world);
      }()) {}

Prefs::Prefs(World& world, std::unique_ptr<PrefsStore> store)
    : WorldModule(world), _store(std::move(store)) {
    ReportWarnings();
}

void Prefs::ReportWarnings() {
    // A damaged store is news for this launch's log and trace, not only for whoever looks at
    // the folder later.
    for (std::string& warning : _store->TakeWarnings()) {
        // Comes before the log call, which moves the text away.
        if (auto* trace = GetWorld().FindModule<Trace>())
            trace->Write("store_warning", {{"text", warning}});
        GetWorld().Log().Warning(std::move(warning));
    }
}

Prefs::~Prefs() {
    Commit();
}

std::unique_ptr<PrefsStore> Prefs::OpenFor(World& world) {
    if (world.DataDir().empty()) {
        world.Log().Warning(
            "No data folder is set: preferences are kept in memory for this run and will not be "
            "saved");
        return PrefsStore::InMemory();
    }
    return PrefsStore::Open(world.DataDir() / kFileName);
}

void Prefs::Commit() {
    ReportWarnings();
    // Asked beforehand, since a successful commit may leave nothing pending.
    const bool writing = _store->HasPendingChanges();
    Result<void> committed = _store->Commit();
    if (committed) {
        // After a success the same failure counts as new and is logged again.
        _lastError.clear();
        if (writing && _store->IsPersistent()) WriteBackCommitted();
        return;
    }
    if (committed.ErrorMessage() == _lastError) return;
    _lastError = committed.ErrorMessage();
    GetWorld().Log().Error(_lastError);
}

}  // namespace engine
