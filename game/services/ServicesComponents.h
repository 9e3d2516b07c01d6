#pragma once

namespace engine {
class World;
}

namespace game {

// Makes the game's services (ads, analytics, the start-up initialisers) known to scene files.
void RegisterServicesComponents(engine::World& world);

}  // namespace game
