/*
 * Passes a game event on to the world's trace module if one exists and is open, otherwise drops
 * it.
 */
#include "game/core/GameTrace.h"

#include "engine/core/World.h"

namespace game {

void TraceGameEvent(engine::World& world, std::string_view event,
                    std::initializer_list<engine::Trace::Field> fields) {
    if (auto* trace = world.FindModule<engine::Trace>(); trace && trace->IsOpen())
        trace->Write(event, fields);
}

}  // namespace game
