#pragma once

namespace engine {
class World;
}

namespace dravent {

// Lets scene files name the input service.
void RegisterInputComponents(engine::World& world);

}  // namespace dravent
