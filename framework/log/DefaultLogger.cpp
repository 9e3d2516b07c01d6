/*
 * Copies each text into a std::string and passes it to the platform log at the matching level.
 */
#include "framework/log/DefaultLogger.h"

#include <string>

namespace dravent {

void DefaultLogger::Message(std::string_view text) {
    _log.Info(std::string(text));
}

void DefaultLogger::Warning(std::string_view text) {
    _log.Warning(std::string(text));
}

void DefaultLogger::Error(std::string_view text) {
    _log.Error(std::string(text));
}

}  // namespace dravent
