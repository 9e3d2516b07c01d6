#pragma once
#include "engine/core/PlatformLog.h"
#include "framework/log/ILogger.h"

namespace dravent {

// Message, warning and error straight to the platform log (info, warning, error).
class DefaultLogger final : public ILogger {
public:
    explicit DefaultLogger(engine::PlatformLog& log) : _log(log) {}

    void Message(std::string_view text) override;
    void Warning(std::string_view text) override;
    void Error(std::string_view text) override;

private:
    engine::PlatformLog& _log;
};

}  // namespace dravent
