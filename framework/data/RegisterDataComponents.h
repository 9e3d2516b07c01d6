#pragma once

namespace engine {
class World;
}

namespace dravent {

// Makes the data folder's components known to scene files.
void RegisterDataComponents(engine::World& world);

}  // namespace dravent
