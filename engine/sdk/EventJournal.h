#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/RotatingFile.h"

namespace engine {

class World;

// Where the local SDK back ends deliver: one JSON line per event in
// <data folder>/analytics/events.jsonl, flushed at once, and the same line in the log at info
// level. A folder that cannot be written costs one warning; events then reach the log only.
// Past kFileLimit the journal starts afresh between two events; the one before is kept as
// "events.jsonl.1".
class EventJournal {
public:
    static constexpr std::string_view kRelativePath = "analytics/events.jsonl";
    static constexpr uint64_t kFileLimit = 1 << 20;

    explicit EventJournal(World& world);
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    // {"time", "sdk", "kind", "name", then the fields of `extra`}. An event with an empty name,
    // an empty field name or a number that JSON cannot hold is dropped with a warning.
    void Write(std::string_view sdk, std::string_view kind, std::string_view name,
               nlohmann::ordered_json extra = nlohmann::ordered_json::object());

    // A float as the shortest decimal that reads back as the same float, so 0.1f is written
    // 0.1 and not 0.10000000149011612.
    static nlohmann::ordered_json Number(float value);

    // The file being written; empty while nothing has been written or when writing failed.
    const std::filesystem::path& File() const { return _path; }
    void SetFileLimit(uint64_t bytes) { _file.SetLimit(bytes); }

private:
    void Open();
    void AppendLine(const std::string& line);
    void GiveUpFile(const std::string& why);

    World& _world;
    RotatingFile _file{kFileLimit};
    std::filesystem::path _path;
    bool _openTried = false;
};

}  // namespace engine
