#pragma once

namespace engine {
class World;
}

namespace game {

// Makes the game's pages, the tutorial panel and the rate label known to scene files.
void RegisterScreensComponents(engine::World& world);

}  // namespace game
