#pragma once

namespace engine {
class World;
}

namespace dravent {

// Lets scene files name the scene manager, the loading canvases and the scene button.
void RegisterScenesComponents(engine::World& world);

}  // namespace dravent
