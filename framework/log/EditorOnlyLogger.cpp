/*
 * Passes a text on to the platform log only in a development run, and asks again at each call
 * instead of storing the answer.
 */
#include "framework/log/EditorOnlyLogger.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"

namespace dravent {

EditorOnlyLogger::EditorOnlyLogger(engine::World& world) : _world(world), _platform(world.Log()) {}

bool EditorOnlyLogger::IsDevelopmentRun(const engine::World& world) {
#ifndef NDEBUG
    (void)world;
    return true;
#else
    // Without an Application module the run counts as shipped, so the text is dropped.
    const auto* app = world.FindModule<engine::Application>();
    return app && app->Options().dev;
#endif
}

void EditorOnlyLogger::Message(std::string_view text) {
    if (IsDevelopmentRun(_world)) _platform.Message(text);
}

void EditorOnlyLogger::Warning(std::string_view text) {
    if (IsDevelopmentRun(_world)) _platform.Warning(text);
}

void EditorOnlyLogger::Error(std::string_view text) {
    if (IsDevelopmentRun(_world)) _platform.Error(text);
}

}  // namespace dravent
