#pragma once
#include <source_location>
#include <string>

#include "engine/core/PlatformLog.h"

namespace dravent {

// Audio warnings and errors go to the platform log of the running world (stderr when no world
// runs), also in shipped runs: a missing clip or container must be visible to whoever plays.
void AudioLog(engine::LogType type, std::string text,
              std::source_location at = std::source_location::current());

}  // namespace dravent
