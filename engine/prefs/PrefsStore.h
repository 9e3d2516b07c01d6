#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Result.h"
#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/PrefsValue.h"

namespace engine {

// The key-value preference store: typed int, float and string entries under text keys.
// Reads and writes go to memory, which is the truth; Commit() makes every change since the last
// commit durable in one SQLite transaction. Keys and values are outside input and are only ever
// bound as parameters. Main thread only.
class PrefsStore {
public:
    // Opens or creates the store at `file`, creating its folder when missing. Never fails:
    //  - a file that is not a readable store is renamed "<name>.corrupt-<YYYYmmdd-HHMMSS>" and a
    //    fresh store starts at `file`;
    //  - a file or folder that cannot be used (not creatable, read-only, locked by another
    //    process) leaves the store in memory only.
    // Either way TakeWarnings() says what happened, naming the file.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file,
                                            PrefsSync sync = PrefsSync::Normal);
    // A store that keeps nothing beyond the run.
    static std::unique_ptr<PrefsStore> InMemory();

    // Commits what is pending; a failure here can only be dropped, so call Commit() first.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The stored value, or defaultValue when the key is missing or holds another type (which
    // is reported once per key through TakeWarnings).
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Replaces whatever the key held, of any type.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last successful commit in one transaction; nothing to do
    // costs a flag test. On failure nothing is written and the changes stay pending, so the
    // next call retries them.
    Result<void> Commit();
    bool HasPendingChanges() const { return _clearPending || !_dirty.empty(); }

    // Whether commits reach a file (false for InMemory() and for the fallbacks of Open()).
    bool IsPersistent() const { return _database != nullptr; }
    const std::filesystem::path& File() const { return _file; }
    // What Open() had to work around, and values of the wrong type read, in words for the log;
    // empties the list.
    std::vector<std::string> TakeWarnings();

private:
    struct Entry {
        PrefsValue value;
        bool present = true;  // false: deleted, and the deletion is not committed yet
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Entries = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    PrefsStore() = default;
    const PrefsValue* Find(std::string_view key) const;
    template <class T>
    T Read(std::string_view key, T defaultValue, const char* wanted) const;
    // The key's value slot, created when missing and marked as changed.
    PrefsValue& Touch(std::string_view key);
    void MarkDirty(Entries::value_type& entry);
    Result<void> WritePending();
    void ForgetPending();

    std::filesystem::path _file;
    std::unique_ptr<PrefsDatabase> _database;
    Entries _entries;
    // Changed entries since the last commit; map nodes do not move, so pointers stay valid.
    std::vector<Entries::value_type*> _dirty;
    bool _clearPending = false;
    mutable std::vector<std::string> _warnings;
    mutable std::unordered_set<std::string> _mismatchReported;
};

}  // namespace engine
