#pragma once
#include <cstdio>
#include <filesystem>
#include <source_location>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/RotatingFile.h"

namespace engine {

enum class LogType { Info, Warning, Error, Assert, Exception };
const char* LogTypeName(LogType type);

struct LogMessage {
    std::string text;
    std::string stackTrace;  // where the message was raised
    LogType type = LogType::Info;
};

// The platform log: stderr, a log file in the data folder, and a notification for subscribers
// (the on-screen log).
class PlatformLog {
public:
    PlatformLog() = default;
    PlatformLog(const PlatformLog&) = delete;
    PlatformLog& operator=(const PlatformLog&) = delete;

    void Info(std::string text, std::source_location at = std::source_location::current());
    void Warning(std::string text, std::source_location at = std::source_location::current());
    void Error(std::string text, std::source_location at = std::source_location::current());
    void Write(LogType type, std::string text,
               std::source_location at = std::source_location::current());

    Event<const LogMessage&>& OnMessage() { return _onMessage; }

    // Messages below this level are not echoed to stderr (they still reach the file and
    // subscribers). Tests raise it to keep their output readable.
    void SetStderrLevel(LogType minimum) { _stderrLevel = minimum; }
    // Appends to this file from now on; false (and a warning on stderr) when it cannot be opened.
    // Past kFileLimit the file starts afresh and the one before is kept as "<file>.1".
    bool OpenFile(const std::filesystem::path& file);
    static constexpr uint64_t kFileLimit = 1 << 20;
    void SetFileLimit(uint64_t bytes) { _file.SetLimit(bytes); }
    size_t Count(LogType type) const { return _counts[static_cast<int>(type)]; }

private:
    Event<const LogMessage&> _onMessage;
    RotatingFile _file{kFileLimit};
    bool _fileFailing = false;
    LogType _stderrLevel = LogType::Info;
    size_t _counts[5] = {};
};

}  // namespace engine
