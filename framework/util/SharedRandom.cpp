#include "framework/util/SharedRandom.h"

#include "engine/core/World.h"

namespace dravent {

engine::Random& SharedRandom() {
    if (engine::World* world = engine::World::Current()) return world->GetRandom();
    // Made on the first call without a world and kept, so later calls continue its sequence.
    static engine::Random standIn;
    return standIn;
}

}  // namespace dravent
