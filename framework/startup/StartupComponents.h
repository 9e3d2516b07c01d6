#pragma once

namespace engine {
class World;
}

namespace dravent {

// Lets scene files name the initializer, and the asset database read the settings asset.
void RegisterStartupComponents(engine::World& world);

}  // namespace dravent
