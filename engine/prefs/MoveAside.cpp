/*
 * Gets a damaged store out of the way by renaming it, without copying or deleting anything.
 * MoveAside first looks for a suffix that is free for the file and both companions, so that the
 * moved files still match by name, then renames the file and after it each companion that exists.
 * WithSuffix appends to the whole file name, since replacing an extension would lose the original
 * one.
 */
#include "engine/prefs/MoveAside.h"

#include <string>
#include <system_error>

namespace engine {
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

namespace {

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    // Looks at the link itself, so a dangling symbolic link still counts as a taken name.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

Result<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    const char* companions[] = {"-wal", "-shm"};
    std::string suffix;
    // Two failures within one second must not overwrite the first one's evidence.
    for (int attempt = 1;; ++attempt) {
        suffix = std::string(".corrupt-") + stamp;
        if (attempt > 1) {
            suffix += '-';
            suffix += std::to_string(attempt);
        }
        bool taken = Exists(WithSuffix(file, suffix));
        for (const char* companion : companions)
            taken = taken || Exists(WithSuffix(WithSuffix(file, companion), suffix));
        if (!taken) break;
        // Bounds the search: suffixes up to "-1000" are tried before giving up.
        if (attempt == 1000) return Error{"no free name to move " + file.string() + " aside to"};
    }

    const std::filesystem::path target = WithSuffix(file, suffix);
    std::error_code error;
    std::filesystem::rename(file, target, error);
    if (error)
        return Error{"could not rename " + file.string() + " to " + target.string() + ": " +
                     error.message()};
    // A journal left beside the old file belongs to it; the fresh store must not replay it.
    for (const char* companion : companions) {
        const auto from = WithSuffix(file, companion);
        if (!Exists(from)) continue;
        const auto to = WithSuffix(from, suffix);
        std::filesystem::rename(from, to, error);
        // The file itself has already moved by now and is not moved back, so the message says
        // both.
        if (error)
            return Error{"moved " + file.string() + " aside but could not rename " + from.string() +
                         " to " + to.string() + ": " + error.message()};
    }
    return target;
}

}  // namespace engine
