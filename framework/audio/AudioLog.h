#pragma once
#include <source_location>
#include <string>

#include "engine/core/PlatformLog.h"

namespace dravent {

// Audio messages go to the running world's platform log (stderr when no world runs). The one
// place to point at the framework log once the audio code moves over to it.
void AudioLog(engine::LogType type, std::string text,
              std::source_location at = std::source_location::current());

}  // namespace dravent
