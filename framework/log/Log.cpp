/*
 * Sends the three static calls through one helper that picks the logger, so the severities cannot
 * differ in that choice.
 */
#include "framework/log/Log.h"

#include "engine/core/World.h"
#include "framework/log/EditorOnlyLogger.h"
#include "framework/log/LogManager.h"

namespace dravent {

namespace {
template <class Write>
void Forward(Write&& write) {
    if (ILogManager* manager = LogManager::Instance()) {
        // A manager without an editor logger drops the text; the world below is not tried.
        if (ILogger* logger = manager->EditorLogger()) write(*logger);
        return;
    }
    if (engine::World* world = engine::World::Current()) {
        // Lives for this one write only. With neither manager nor world the text is lost silently.
        EditorOnlyLogger standIn(*world);
        write(standIn);
    }
}
}  // namespace

void Log::Message(std::string_view message) {
    Forward([&](ILogger& logger) { logger.Message(message); });
}

void Log::Warning(std::string_view warning) {
    Forward([&](ILogger& logger) { logger.Warning(warning); });
}

void Log::Error(std::string_view error) {
    Forward([&](ILogger& logger) { logger.Error(error); });
}

}  // namespace dravent
