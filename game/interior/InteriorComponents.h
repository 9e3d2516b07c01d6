#pragma once

namespace engine {
class World;
}

namespace game {

// Makes the interior and scenery components known to scene and template files.
void RegisterInteriorComponents(engine::World& world);

}  // namespace game
