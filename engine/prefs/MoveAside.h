#pragma once
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// The file's name with `suffix` appended: "prefs.db" + "-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix);

// Renames a damaged store file to "<name>.corrupt-<YYYYmmdd-HHMMSS>" (local time of `now`), with
// its SQLite companions ("-wal", "-shm") renamed alike, so a fresh store can take the name while
// the old bytes stay available. A name already taken gets "-2", "-3"... appended.
// Returns the new name of the file.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::time_t now);

}  // namespace engine
