#pragma once

namespace engine {
class World;
}

namespace dravent {

// Makes the logging components known to scene files.
void RegisterLogComponents(engine::World& world);

}  // namespace dravent
