#pragma once

namespace engine {
class World;
}

namespace dravent {

// Makes the utility components known to scene files.
void RegisterUtilComponents(engine::World& world);

}  // namespace dravent
