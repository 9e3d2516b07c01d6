#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/prefs/PrefsValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// How hard a commit pushes its data to the disk.
enum class PrefsSync {
    // Committed data survives the process being killed; a power cut may lose the last commits
    // but never corrupts the file. No disk flush on the frame that commits.
    Normal,
    // Also survives a power cut, at the price of a disk flush per commit.
    Full,
};

// The SQLite file behind a preference store: one table of typed entries, WAL journal,
// statements prepared once. Keys and values only ever travel as bound parameters.
class PrefsDatabase {
public:
    enum class Status {
        Ok,
        Corrupt,      // the file is not a readable store: move it aside and start again
        Unavailable,  // the file or its folder cannot be used now (missing, read-only, locked)
    };
    struct Entry {
        std::string key;
        PrefsValue value;
    };
    struct Opened {
        Status status = Status::Unavailable;
        std::string problem;                // why, when not Ok
        std::vector<std::string> warnings;  // usable, but with a caveat
        std::unique_ptr<PrefsDatabase> database;
        std::vector<Entry> entries;  // everything stored, when Ok
    };

    // Opens or creates the store file and reads all of it.
    static Opened Open(const std::filesystem::path& file, PrefsSync sync);

    // A missing store is written whole beside its place ("<name>.new-<pid>") and linked in, so
    // a crash at any point leaves no store (the next launch is a first one again) or a complete
    // one. Fails, changing nothing, where a file is there already. `stopAfter` leaves the files
    // as a crash after that step would.
    enum class CreateStep { SideFileWritten, Linked, Done };
    static Result<void> Create(const std::filesystem::path& file,
                               CreateStep stopAfter = CreateStep::Done);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // One transaction: Begin, any number of writes, then Finish (or Abandon after an error).
    Result<void> Begin();
    Result<void> RemoveAll();
    Result<void> Put(std::string_view key, const PrefsValue& value);
    Result<void> Remove(std::string_view key);
    Result<void> Finish();
    void Abandon();

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    struct ConnectionDeleter {
        void operator()(sqlite3* db) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    PrefsDatabase() = default;
    // Steps a bound statement; bindCode carries a failed bind through to the message.
    Result<void> Run(sqlite3_stmt* statement, std::string_view what,
                     std::optional<std::string_view> key = std::nullopt, int bindCode = 0);

    // The connection outlives its statements: members are destroyed in reverse order.
    std::unique_ptr<sqlite3, ConnectionDeleter> _db;
    Statement _begin, _commit, _rollback, _put, _remove, _removeAll;
};

}  // namespace engine
