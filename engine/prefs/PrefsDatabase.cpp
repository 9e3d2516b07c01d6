/*
 * Keeps preferences in one SQLite table, loading all entries at open and writing single changes
 * through prepared statements. Open may build a missing file through Create, then checks integrity
 * and schema, reads the entries, and only after that sets the journal mode, rewrites the header
 * marks and prepares the statements. Its helpers return a Failure or nothing, and the first
 * Failure ends the opening. Later, Begin and Finish bracket a batch of Put, Remove and RemoveAll
 * calls, and Abandon rolls an unfinished batch back.
 */
#include "engine/prefs/PrefsDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/prefs/MoveAside.h"

namespace engine {
namespace {

constexpr int kApplicationId = 0x43485046;  // marks the file as ours: "CHPF"
// WriteSchema stores this as user_version and CheckSchema accepts only an equal number, so raising
// it makes existing stores count as Corrupt.
constexpr int kSchemaVersion = 1;
// Another process holding the file (a second copy of the game) gets this long to let go.
constexpr int kBusyTimeoutMs = 250;

struct Failure {
    PrefsDatabase::Status status;
    std::string problem;
};

// Only damage to the file itself justifies moving it aside; locks, permissions and I/O
// trouble leave it where it is.
Failure Classify(sqlite3* db, int code, std::string_view what) {
    // Extended codes carry the primary one in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT. Without the mask such a code would count as Unavailable.
    const int primary = code & 0xff;
    const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    std::string problem(what);
    problem += ": ";
    // The connection's message describes its latest call, so Classify has to run before any other
    // call on `db`. Without a connection only the code's general text is left.
    problem += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {damaged ? PrefsDatabase::Status::Corrupt : PrefsDatabase::Status::Unavailable,
            std::move(problem)};
}

Failure Damaged(std::string problem) {
    return {PrefsDatabase::Status::Corrupt, std::move(problem)};
}

// Makes text readable in a one-line message: quotes and backslashes get a backslash, and control
// bytes become hex, so a newline shows as \x0a. Bytes from 0x80 up pass unchanged, which keeps
// UTF-8 intact.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

using OwnedStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

std::optional<Failure> Prepare(sqlite3* db, const char* sql, OwnedStatement& out) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, 0, &raw, nullptr);
    out = OwnedStatement(raw, sqlite3_finalize);
    if (code != SQLITE_OK) return Classify(db, code, sql);
    return std::nullopt;
}

// Runs a statement that yields at most one row and reads its first column as text.
std::optional<Failure> QueryText(sqlite3* db, const char* sql, std::string& out) {
    OwnedStatement statement(nullptr, sqlite3_finalize);
    if (auto failure = Prepare(db, sql, statement)) return failure;
    const int code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement.get(), 0);
        // NULL reads as empty text, the same as no row at all; QueryInt then makes 0 of it.
        out = text ? reinterpret_cast<const char*>(text) : "";
        return std::nullopt;
    }
    if (code == SQLITE_DONE) {
        out.clear();
        return std::nullopt;
    }
    return Classify(db, code, sql);
}

std::optional<Failure> QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    std::string text;
    if (auto failure = QueryText(db, sql, text)) return failure;
    out = std::strtoll(text.c_str(), nullptr, 10);
    return std::nullopt;
}

// quick_check answers with the single row "ok" or with rows describing problems, of which
// QueryText keeps the first. It skips the comparison of indexes with tables that a full
// integrity_check makes, so it is quicker.
std::optional<Failure> CheckIntegrity(sqlite3* db) {
    std::string verdict;
    if (auto failure = QueryText(db, "PRAGMA quick_check", verdict)) return failure;
    if (verdict != "ok") return Damaged("integrity check failed: " + verdict);
    return std::nullopt;
}

// An empty file is a new store; anything else must carry our mark and our table.
std::optional<Failure> CheckSchema(sqlite3* db, bool& isNew) {
    int64_t objects = 0, applicationId = 0, version = 0;
    if (auto failure = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) return failure;
    // A file without any schema object is new. Its marks are not looked at, because they stay 0
    // until WriteSchema sets them.
    isNew = objects == 0;
    if (isNew) return std::nullopt;
    if (auto failure = QueryInt(db, "PRAGMA application_id", applicationId)) return failure;
    if (applicationId != kApplicationId)
        return Damaged("it is an SQLite database of another program (application id " +
                       std::to_string(applicationId) + ")");
    if (auto failure = QueryInt(db, "PRAGMA user_version", version)) return failure;
    if (version != kSchemaVersion)
        return Damaged("its schema version is " + std::to_string(version) + ", this build reads " +
                       std::to_string(kSchemaVersion));

    OwnedStatement columns(nullptr, sqlite3_finalize);
    if (auto failure = Prepare(db, "SELECT name FROM pragma_table_info('prefs')", columns))
        return failure;
    std::string names;
    int code;
    // The query gives one row per column in declared order, so the joined names can be compared as
    // one string. A missing table gives no rows, leaves `names` empty and fails that comparison
    // too.
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        if (!names.empty()) names += ',';
        names += reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
    }
    if (code != SQLITE_DONE) return Classify(db, code, "reading the table layout");
    if (names != "key,kind,value")
        return Damaged("its prefs table has the columns (" + names +
                       "), expected (key,kind,value)");
    return std::nullopt;
}

std::optional<Failure> Configure(sqlite3* db, PrefsSync sync, std::vector<std::string>& warnings,
                                 const std::filesystem::path& file) {
    std::string mode;
    if (auto failure = QueryText(db, "PRAGMA journal_mode=WAL", mode)) return failure;
    if (mode != "wal")
        warnings.push_back("Preference store " + file.string() +
                           ": write-ahead logging is not available here, journal mode stays '" +
                           mode + "'; commits are still atomic");
    // In write-ahead mode NORMAL does not flush at each commit, so a power cut can lose the latest
    // commits without damaging the file; FULL flushes the log every time.
    const char* syncSql =
        sync == PrefsSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (int code = sqlite3_exec(db, syncSql, nullptr, nullptr, nullptr); code != SQLITE_OK)
        return Classify(db, code, syncSql);
    return std::nullopt;
}

// Creates the table when needed and rewrites the header marks: this is also the proof that the
// file can be written, before the game relies on it.
std::optional<Failure> WriteSchema(sqlite3* db) {
    // One transaction holds the table and the marks, so a crash cannot leave a table without its
    // application id, which CheckSchema would take for another program's file.
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs("
        "key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
        ";COMMIT;";
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return std::nullopt;
    // Taken before the ROLLBACK, whose own outcome would replace the connection's message.
    Failure failure = Classify(db, code, "writing the store's header");
    // sqlite3_exec stops at the first failing statement, so COMMIT may not have run; autocommit
    // being off means the transaction is still open.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

// Turns one row of ReadAll's query into a typed value: column 1 is the kind, column 2 the value.
// The storage class must match the kind exactly. The value column has no declared type, so SQLite
// converts nothing on writing, and a float of 1.0 does not come back as an integer.
std::optional<Failure> ReadValue(sqlite3_stmt* row, std::string_view key, PrefsValue& out) {
    const int64_t kind = sqlite3_column_int64(row, 1);
    const int type = sqlite3_column_type(row, 2);
    auto bad = [&](const std::string& what) {
        return Damaged("entry " + Quoted(key) + " " + what);
    };
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return bad("has no valid kind");
    switch (kind) {
        case static_cast<int>(PrefsKind::Int): {
            if (type != SQLITE_INTEGER) return bad("is an int but does not hold an integer");
            const int64_t v = sqlite3_column_int64(row, 2);
            // Checked before the cast, which would wrap: 2147483648 would become -2147483648.
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return bad("holds an integer outside the 32-bit range");
            out = static_cast<int32_t>(v);
            return std::nullopt;
        }
        case static_cast<int>(PrefsKind::Float): {
            // SQLite has no NaN: it is written as NULL.
            if (type == SQLITE_NULL) {
                out = std::numeric_limits<float>::quiet_NaN();
                return std::nullopt;
            }
            if (type != SQLITE_FLOAT) return bad("is a float but does not hold a number");
            const double v = sqlite3_column_double(row, 2);
            // Infinities are let through, as a float can hold them, while a finite 1e39 is refused
            // because it is beyond a float's range.
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX)
                return bad("holds a number outside the 32-bit float range");
            out = static_cast<float>(v);
            return std::nullopt;
        }
        case static_cast<int>(PrefsKind::String): {
            if (type != SQLITE_TEXT) return bad("is a string but does not hold text");
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            // Taking the byte count keeps zero bytes inside the string, where stopping at the
            // first one would cut it short.
            out = std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
            return std::nullopt;
        }
        default:
            return bad("has the unknown kind " + std::to_string(kind));
    }
}

std::optional<Failure> ReadAll(sqlite3* db, std::vector<PrefsDatabase::Entry>& out) {
    OwnedStatement rows(nullptr, sqlite3_finalize);
    if (auto failure = Prepare(db, "SELECT key, kind, value FROM prefs", rows)) return failure;
    int code;
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT)
            return Damaged("an entry has a key that is not text");
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(rows.get(), 0)));
        PrefsValue value;
        if (auto failure = ReadValue(rows.get(), key, value)) return failure;
        out.push_back({std::move(key), std::move(value)});
    }
    // The loop also ends on errors, which would otherwise pass for a shorter list of entries.
    if (code != SQLITE_DONE) return Classify(db, code, "reading the entries");
    return std::nullopt;
}

// Flushes a file or folder to the disk.
Result<void> SyncPath(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return Error{"opening " + path.string() + ": " + std::strerror(errno)};
    const int synced = ::fsync(fd);
    // Saved before close, which may set errno itself.
    const int error = errno;
    ::close(fd);
    if (synced != 0) return Error{"flushing " + path.string() + ": " + std::strerror(error)};
    return {};
}

// The side file with whatever SQLite left beside it; a journal left by an earlier attempt must
// not be replayed into the new file.
void RemoveSideFile(const std::filesystem::path& side) {
    // Names that do not exist are the normal case, so errors are ignored. The empty suffix stands
    // for the side file itself.
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(WithSuffix(side, suffix), ignored);
}

// The side file's contents, written without flushes: nobody reads it until it is whole and
// flushed once.
Result<void> WriteSideFile(const std::filesystem::path& side) {
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(side.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    if (code != SQLITE_OK) return Error{Classify(raw, code, "creating " + side.string()).problem};
    std::string mode;
    if (sqlite3_exec(raw, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Error{Classify(raw, sqlite3_errcode(raw), "PRAGMA synchronous=OFF").problem};
    // Kept in the file's header: the store opens in write-ahead mode without writing again.
    if (auto failure = QueryText(raw, "PRAGMA journal_mode=WAL", mode))
        return Error{failure->problem};
    if (auto failure = WriteSchema(raw)) return Error{failure->problem};
    // The last connection's close folds the log into the file and removes it.
    if (const int closed = sqlite3_close(db.release()); closed != SQLITE_OK)
        return Error{"closing " + side.string() + ": " + sqlite3_errstr(closed)};
    // The one flush of the whole file, needed before Create links it to the real name.
    return SyncPath(side, O_RDONLY);
}

}  // namespace

void PrefsDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void PrefsDatabase::ConnectionDeleter::operator()(sqlite3* db) const {
    // Unlike sqlite3_close, this accepts statements that are still open and finishes closing when
    // the last one is finalized.
    sqlite3_close_v2(db);
}

PrefsDatabase::~PrefsDatabase() = default;

// Builds the store under a side name and gives it the real name only when complete, so a crash on
// the way does not leave a half-written store there. `stopAfter` ends the work early at the named
// step, leaving the side file in place and reporting success.
Result<void> PrefsDatabase::Create(const std::filesystem::path& file, CreateStep stopAfter) {
    // The process id keeps two processes that start together off each other's side file: in
    // process 4242, prefs.db gets the side file prefs.db.new-4242.
    const std::filesystem::path side = WithSuffix(file, ".new-" + std::to_string(::getpid()));
    RemoveSideFile(side);
    if (Result<void> written = WriteSideFile(side); !written) {
        RemoveSideFile(side);
        return written;
    }
    if (stopAfter == CreateStep::SideFileWritten) return {};
    // A link never replaces: a store another process made meanwhile is kept.
    if (::link(side.c_str(), file.c_str()) != 0) {
        const std::string problem = std::strerror(errno);
        RemoveSideFile(side);
        return Error{"linking " + side.string() + " to " + file.string() + ": " + problem};
    }
    if (stopAfter == CreateStep::Linked) return {};
    RemoveSideFile(side);
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The new name is an entry in the folder, so the folder needs its own flush for the name to
    // survive a power cut.
    return SyncPath(folder, O_RDONLY | O_DIRECTORY);
}

PrefsDatabase::Opened PrefsDatabase::Open(const std::filesystem::path& file, PrefsSync sync) {
    Opened opened;
    // Ends a failed opening with its status and problem, dropping entries already read. The early
    // return also destroys the local `database`, which closes the connection and leaves the file
    // free to be moved.
    auto fail = [&](Failure failure) {
        opened.status = failure.status;
        opened.problem = std::move(failure.problem);
        opened.database.reset();
        opened.entries.clear();
        return std::move(opened);
    };
    if (file.empty()) return fail({Status::Unavailable, "no file name was given"});
#ifndef __EMSCRIPTEN__
    // A first launch: four flushes instead of a journalled creation's six. Where that cannot be
    // done (no hard links, a store made meanwhile), the file is made in place below. The page's
    // folder is in memory and written back whole after a commit: no flushes to save there.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) (void)Create(file);
#endif

    std::unique_ptr<PrefsDatabase> database(new PrefsDatabase());
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                         SQLITE_OPEN_NOMUTEX,  // one thread: the main one
                                     nullptr);
    // Owned before the code is checked: a failed open usually hands back a handle too, which must
    // be closed and which holds the error message.
    database->_db.reset(raw);
    if (code != SQLITE_OK) return fail(Classify(raw, code, "opening"));
    sqlite3_extended_result_codes(raw, 1);
    // Calls that find the file locked retry for about this long before they report SQLITE_BUSY,
    // which Classify turns into Unavailable.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    // Everything is read before anything is written, so a damaged file is moved aside as it
    // was found.
    bool isNew = false;
    if (auto failure = CheckIntegrity(raw)) return fail(std::move(*failure));
    if (auto failure = CheckSchema(raw, isNew)) return fail(std::move(*failure));
    if (!isNew)
        if (auto failure = ReadAll(raw, opened.entries)) return fail(std::move(*failure));
    if (auto failure = Configure(raw, sync, opened.warnings, file))
        return fail(std::move(*failure));
    // Also starts the write-ahead log: the game's first commit then flushes nothing new.
    if (auto failure = WriteSchema(raw)) return fail(std::move(*failure));

    struct {
        Statement& target;
        const char* sql;
    } statements[] = {
        {database->_begin, "BEGIN IMMEDIATE"},
        {database->_commit, "COMMIT"},
        {database->_rollback, "ROLLBACK"},
        {database->_put,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {database->_remove, "DELETE FROM prefs WHERE key = ?1"},
        {database->_removeAll, "DELETE FROM prefs"},
    };
    // Runs after WriteSchema, because a statement naming prefs cannot be prepared before the table
    // exists.
    for (auto& [target, sql] : statements) {
        sqlite3_stmt* prepared = nullptr;
        const int prepareCode =
            sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        target.reset(prepared);
        if (prepareCode != SQLITE_OK) return fail(Classify(raw, prepareCode, sql));
    }
    opened.status = Status::Ok;
    opened.database = std::move(database);
    return opened;
}

// Steps a prepared statement once and readies it for its next use, whatever the outcome. None of
// these statements returns rows, so SQLITE_DONE is the one success. A failed binding skips the
// step, and `key` only goes into the message.
Result<void> PrefsDatabase::Run(sqlite3_stmt* statement, std::string_view what,
                                std::optional<std::string_view> key, int bindCode) {
    const int code = bindCode == SQLITE_OK ? sqlite3_step(statement) : bindCode;
    sqlite3_reset(statement);
    // BindText binds pointers without copying, so they must be dropped before the caller's text
    // goes away.
    sqlite3_clear_bindings(statement);
    if (code == SQLITE_DONE) return {};
    std::string message(what);
    if (key) {
        message += ' ';
        message += Quoted(*key);
    }
    message += " failed: ";
    message += bindCode == SQLITE_OK ? sqlite3_errmsg(_db.get()) : sqlite3_errstr(bindCode);
    return Result<void>::Fail(std::move(message));
}

Result<void> PrefsDatabase::Begin() {
    return Run(_begin.get(), "starting a transaction");
}

Result<void> PrefsDatabase::RemoveAll() {
    return Run(_removeAll.get(), "deleting all entries");
}

namespace {

// SQLITE_STATIC makes SQLite keep the pointer, so the text must stay valid until Run has cleared
// the bindings.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

}  // namespace

// Inserts the entry or, when the key exists, replaces both kind and value, so an int can become a
// string under the same key. Each binding is made only if the one before succeeded, and Run
// receives the first failure.
Result<void> PrefsDatabase::Put(std::string_view key, const PrefsValue& value) {
    sqlite3_stmt* put = _put.get();
    int code = BindText(put, 1, key);
    // The variant's index is stored as the kind, and ReadValue compares it with PrefsKind, so
    // reordering either one changes the meaning of stored entries.
    if (code == SQLITE_OK) code = sqlite3_bind_int(put, 2, static_cast<int>(value.index()));
    if (code == SQLITE_OK) {
        if (const auto* i = std::get_if<int32_t>(&value))
            code = sqlite3_bind_int(put, 3, *i);
        else if (const auto* f = std::get_if<float>(&value))
            code = std::isnan(*f) ? sqlite3_bind_null(put, 3) : sqlite3_bind_double(put, 3, *f);
        else
            code = BindText(put, 3, std::get<std::string>(value));
    }
    return Run(put, "writing", key, code);
}

Result<void> PrefsDatabase::Remove(std::string_view key) {
    return Run(_remove.get(), "deleting", key, BindText(_remove.get(), 1, key));
}

Result<void> PrefsDatabase::Finish() {
    return Run(_commit.get(), "committing");
}

// Rolls back only while a transaction is open. Some errors, such as a full disk, can make SQLite
// roll back by itself, and a ROLLBACK after that would fail.
void PrefsDatabase::Abandon() {
    if (!sqlite3_get_autocommit(_db.get())) {
        sqlite3_step(_rollback.get());
        sqlite3_reset(_rollback.get());
    }
}

}  // namespace engine
