#pragma once

namespace engine {
class World;
}

namespace dravent {

// Makes the pooling components known to scene files.
void RegisterPoolingComponents(engine::World& world);

}  // namespace dravent
