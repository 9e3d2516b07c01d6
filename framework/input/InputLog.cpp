/*
 * Sends errors to the current world's log, and drops them when no world is current.
 */
#include "framework/input/InputLog.h"

#include "engine/core/World.h"

namespace dravent {

void InputLog::Error(std::string text) {
    if (engine::World* world = engine::World::Current()) world->Log().Error(std::move(text));
}

}  // namespace dravent
