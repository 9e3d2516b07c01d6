#pragma once

namespace engine {
class World;
}

namespace dravent {

// Makes the time and haptics components known to scene files.
void RegisterTimeComponents(engine::World& world);

}  // namespace dravent
