#include "engine/core/PlatformLog.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/core/Reflection.h"

// Names for messages; the member names are the words.
ENGINE_ENUM(engine::LogType, (Info, 0), (Warning, 1), (Error, 2), (Assert, 3), (Exception, 4))

namespace engine {

const char* LogTypeName(LogType type) {
    return EnumToWords(type);
}

PlatformLog::~PlatformLog() {
    if (_file) std::fclose(_file);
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
    LogMessage message{std::move(text),
                       fmt::format("{} ({}:{})", at.function_name(), at.file_name(), at.line()),
                       type};
    const std::string line = fmt::format("[{}] {}\n", LogTypeName(type), message.text);
    if (static_cast<int>(type) >= static_cast<int>(_stderrLevel)) std::fputs(line.c_str(), stderr);
    if (_file) {
        std::fputs(line.c_str(), _file);
        std::fflush(_file);
    }
    _onMessage.Raise(message);
}

bool PlatformLog::OpenFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::FILE* opened = std::fopen(file.c_str(), "a");
    if (!opened) {
        std::fprintf(stderr, "[warning] cannot open the log file %s; logging to stderr only\n",
                     file.c_str());
        return false;
    }
    if (_file) std::fclose(_file);
    _file = opened;
    return true;
}

}  // namespace engine
