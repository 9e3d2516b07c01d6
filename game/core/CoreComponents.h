#pragma once

namespace engine {
class World;
}

namespace game {

// Makes the gameplay core's components known to scene and template files.
void RegisterCoreComponents(engine::World& world);

}  // namespace game
