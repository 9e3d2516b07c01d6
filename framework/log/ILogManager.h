#pragma once
#include "framework/log/ILogger.h"

namespace dravent {

class ILogManager {
public:
    virtual ~ILogManager() = default;
    // Writes to the platform log.
    virtual ILogger* DefaultLogger() = 0;
    // What the static Log uses: silent in shipped runs.
    virtual ILogger* EditorLogger() = 0;
};

}  // namespace dravent
