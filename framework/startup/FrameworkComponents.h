#pragma once

namespace engine {
class World;
}

namespace dravent {

// Every framework folder's component types (and the asset kinds the framework reads), so that
// scene files can name them. The program calls it once, after installing the asset database.
void RegisterFrameworkComponents(engine::World& world);

}  // namespace dravent
