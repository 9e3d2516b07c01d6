/*
 * Sends each message through Write, which counts it, prints it to stderr if severe enough, appends
 * it to the log file if one is open, and last raises it to the listeners.
 */
#include "engine/core/PlatformLog.h"

#include <fmt/format.h>

#include "engine/core/Reflection.h"

// Names for messages; the member names are the words.
ENGINE_ENUM(engine::LogType, (Info, 0), (Warning, 1), (Error, 2), (Assert, 3), (Exception, 4))

namespace engine {

const char* LogTypeName(LogType type) {
    return EnumToWords(type);
}

void PlatformLog::Info(std::string text, std::source_location at) {
    Write(LogType::Info, std::move(text), at);
}
void PlatformLog::Warning(std::string text, std::source_location at) {
    Write(LogType::Warning, std::move(text), at);
}
void PlatformLog::Error(std::string text, std::source_location at) {
    Write(LogType::Error, std::move(text), at);
}

void PlatformLog::Write(LogType type, std::string text, std::source_location at) {
    ++_counts[static_cast<int>(type)];
    // The text is moved into the message, so later steps must read message.text. The call site
    // goes only to listeners; the printed line leaves it out.
    LogMessage message{std::move(text),
                       fmt::format("{} ({}:{})", at.function_name(), at.file_name(), at.line()),
                       type};
    const std::string line = fmt::format("[{}] {}\n", LogTypeName(type), message.text);
    // The level filters stderr alone: the count, the file and the listeners still get quieter
    // messages.
    if (static_cast<int>(type) >= static_cast<int>(_stderrLevel)) std::fputs(line.c_str(), stderr);
    if (_file.IsOpen()) {
        // A log that cannot be written has only stderr left to say so, once (a full disk).
        const Result<void> written = _file.Append(line);
        if (!written && !_fileFailing)
            std::fprintf(stderr, "[warning] log file: %s\n", written.ErrorMessage().c_str());
        // A success rearms the warning: fail, fail, succeed, fail prints it twice, for the first
        // and last failures.
        _fileFailing = !written;
        if (const std::string problem = _file.TakeProblem(); !problem.empty())
            std::fprintf(stderr, "[warning] log file: %s\n", problem.c_str());
    }
    _onMessage.Raise(message);
}

bool PlatformLog::OpenFile(const std::filesystem::path& file) {
    // Failure to open is reported straight to stderr and returned as false; logging carries on
    // without the file.
    if (Result<void> opened = _file.Open(file); !opened) {
        std::fprintf(stderr, "[warning] %s; logging to stderr only\n",
                     opened.ErrorMessage().c_str());
        return false;
    }
    return true;
}

}  // namespace engine
