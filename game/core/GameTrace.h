#pragma once
#include <initializer_list>
#include <string_view>

#include "engine/core/Trace.h"

namespace engine {
class World;
}

namespace game {

// One trace line for a game event; nothing when the run writes no trace.
void TraceGameEvent(engine::World& world, std::string_view event,
                    std::initializer_list<engine::Trace::Field> fields = {});

}  // namespace game
