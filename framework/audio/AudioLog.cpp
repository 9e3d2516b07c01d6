/*
 * Hands a message and its call site to the current world's log, or prints type and text alone
 * without a world.
 */
#include "framework/audio/AudioLog.h"

#include <cstdio>

#include "engine/core/World.h"

namespace dravent {

void AudioLog(engine::LogType type, std::string text, std::source_location at) {
    if (engine::World* world = engine::World::Current()) {
        world->Log().Write(type, std::move(text), at);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", engine::LogTypeName(type), text.c_str());
}

}  // namespace dravent
