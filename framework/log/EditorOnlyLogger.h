#pragma once
#include "framework/log/DefaultLogger.h"
#include "framework/log/ILogger.h"

namespace engine {
class World;
}

namespace dravent {

// The framework's own log: silent in shipped runs; in development runs (the --dev flag, or a
// Debug build) it writes to the platform log, so a developer sees the framework's complaints.
class EditorOnlyLogger final : public ILogger {
public:
    explicit EditorOnlyLogger(engine::World& world);

    static bool IsDevelopmentRun(const engine::World& world);

    void Message(std::string_view text) override;
    void Warning(std::string_view text) override;
    void Error(std::string_view text) override;

private:
    engine::World& _world;
    DefaultLogger _platform;
};

}  // namespace dravent
