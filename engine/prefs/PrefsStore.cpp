/*
 * Keeps preferences in a map that serves all reads and takes all writes, and saves the changes to
 * SQLite in batches. Open() fills the map from the database or falls back to memory alone, leaving
 * a warning. Setters and DeleteKey() change the map at once and queue the entry in _dirty;
 * DeleteAll() raises _clearPending instead. Commit() plays both into one transaction through
 * WritePending(), and only after that succeeds does ForgetPending() clear the marks, so a failed
 * commit can be retried.
 */
#include "engine/prefs/PrefsStore.h"

#include <fmt/format.h>

#include <ctime>
#include <system_error>
#include <type_traits>

#include "engine/prefs/MoveAside.h"

namespace engine {
namespace {

std::string InMemoryNote(const std::filesystem::path& file, const std::string& problem) {
    return "Preference store " + file.string() + " cannot be used (" + problem +
           "); preferences are kept in memory for this run and will not be saved";
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file, PrefsSync sync) {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->_file = file;

    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        store->_warnings.push_back(
            InMemoryNote(file, "its folder " + file.parent_path().string() +
                                   " cannot be created: " + error.message()));
        return store;
    }

    PrefsDatabase::Opened opened = PrefsDatabase::Open(file, sync);
    if (opened.status == PrefsDatabase::Status::Corrupt) {
        // Copied because the reset below wipes opened, and both warnings still quote it.
        const std::string problem = opened.problem;
        opened = {};  // closes the damaged file before it is renamed
        auto moved = MoveAside(file, std::time(nullptr));
        if (!moved) {
            store->_warnings.push_back(InMemoryNote(
                file, "it cannot be read: " + problem + "; and " + moved.ErrorMessage()));
            return store;
        }
        store->_warnings.push_back("Preference store " + file.string() + " could not be read (" +
                                   problem + "); moved it to " + moved.Value().string() +
                                   " and started a fresh store");
        opened = PrefsDatabase::Open(file, sync);
    }
    // Also catches a second Corrupt, from the fresh file: the move is tried once, then the store
    // stays in memory.
    if (opened.status != PrefsDatabase::Status::Ok) {
        store->_warnings.push_back(InMemoryNote(file, opened.problem));
        return store;
    }

    for (auto& warning : opened.warnings) store->_warnings.push_back(std::move(warning));
    store->_database = std::move(opened.database);
    // Loaded entries start present and not dirty, so opening a store leaves nothing to commit.
    for (auto& [key, value] : opened.entries)
        store->_entries.emplace(std::move(key), Entry{std::move(value)});
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore());
}

PrefsStore::~PrefsStore() {
    (void)Commit();
}

// An entry deleted but not yet committed is still in the map, so present is checked as well as the
// lookup.
const PrefsValue* PrefsStore::Find(std::string_view key) const {
    auto it = _entries.find(key);
    if (it == _entries.end() || !it->second.present) return nullptr;
    return &it->second.value;
}

namespace {
const char* KindName(const PrefsValue& value) {
    switch (KindOf(value)) {
        case PrefsKind::Int:
            return "an integer";
        case PrefsKind::Float:
            return "a float";
        default:
            return "a string";
    }
}
// Strings are cut after 40 bytes to keep the warning short: one of 45 bytes shows its first 40 and
// three dots.
std::string Shown(const PrefsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return fmt::format("\"{}{}\"", v.substr(0, 40), v.size() > 40 ? "..." : "");
            else
                return fmt::format("{}", v);
        },
        value);
}
}  // namespace

// T must be exactly one of the variant's types, as nothing is converted: GetFloat() on a stored
// integer 3 returns its default, not 3.0.
template <class T>
T PrefsStore::Read(std::string_view key, T defaultValue, const char* wanted) const {
    const PrefsValue* value = Find(key);
    if (!value) return defaultValue;
    if (const T* typed = std::get_if<T>(value)) return *typed;
    // A value of another type is damage or an old format: said once per key, then the default.
    if (_mismatchReported.insert(std::string(key)).second)
        _warnings.push_back(fmt::format("prefs: '{}' holds {} ({}), not {}; it reads as {}", key,
                                        KindName(*value), Shown(*value), wanted,
                                        Shown(PrefsValue(defaultValue))));
    return defaultValue;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return Read<int32_t>(key, defaultValue, "an integer");
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    return Read<float>(key, defaultValue, "a float");
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Read<std::string>(key, std::string(defaultValue), "a string");
}

// Marks the entry before the caller assigns, so call it only to write. A key deleted since the
// last commit is revived here: it is already queued, and with present true again the commit puts
// its row instead of removing it.
PrefsValue& PrefsStore::Touch(std::string_view key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) it = _entries.try_emplace(std::string(key)).first;
    it->second.present = true;
    MarkDirty(*it);
    return it->second.value;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    Touch(key) = value;
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    Touch(key) = value;
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    PrefsValue& stored = Touch(key);
    // Reuses the old text's buffer: a value rewritten every frame does not allocate.
    if (auto* s = std::get_if<std::string>(&stored))
        s->assign(value);
    else
        stored = std::string(value);
}

bool PrefsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = _entries.find(key);
    if (it == _entries.end() || !it->second.present) return;
    it->second.present = false;  // kept until committed, so the row gets deleted
    MarkDirty(*it);
}

// _dirty points into _entries, so both are emptied together. Changes queued earlier can go, since
// the commit will remove all rows first.
void PrefsStore::DeleteAll() {
    _entries.clear();
    _dirty.clear();
    _clearPending = true;
}

// The flag keeps an entry in _dirty at most once, which ForgetPending() relies on: a second
// pointer to a deleted entry would dangle after the first erase.
void PrefsStore::MarkDirty(Entries::value_type& entry) {
    if (entry.second.dirty) return;
    entry.second.dirty = true;
    _dirty.push_back(&entry);
}

Result<void> PrefsStore::Commit() {
    if (!HasPendingChanges()) return {};
    if (_database) {
        Result<void> written = WritePending();
        if (!written) {
            _database->Abandon();
            return Error{"Could not save preferences to " + _file.string() + ": " +
                         written.ErrorMessage() + "; the changes stay pending"};
        }
    }
    // A store without a database comes here too; otherwise its changes would stay pending and
    // deleted entries would never leave the map.
    ForgetPending();
    return {};
}

// The clearing goes first because, when one is pending, _dirty holds only changes made after
// DeleteAll(): DeleteAll() then SetInt("a", 1) runs RemoveAll, then Put for "a". An early return
// leaves it to Commit() to abandon the transaction.
Result<void> PrefsStore::WritePending() {
    if (auto begun = _database->Begin(); !begun) return begun;
    if (_clearPending)
        if (auto removed = _database->RemoveAll(); !removed) return removed;
    for (const Entries::value_type* entry : _dirty) {
        Result<void> written = entry->second.present
                                   ? _database->Put(entry->first, entry->second.value)
                                   : _database->Remove(entry->first);
        if (!written) return written;
    }
    return _database->Finish();
}

void PrefsStore::ForgetPending() {
    for (Entries::value_type* entry : _dirty) {
        if (entry->second.present) {
            entry->second.dirty = false;
        } else {
            _entries.erase(_entries.find(entry->first));
        }
    }
    _dirty.clear();
    _clearPending = false;
}

std::vector<std::string> PrefsStore::TakeWarnings() {
    std::vector<std::string> out;
    out.swap(_warnings);
    return out;
}

}  // namespace engine
