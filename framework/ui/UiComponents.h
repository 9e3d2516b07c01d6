#pragma once

namespace engine {
class World;
}

namespace dravent {

// Lets scene files name the framework's UI elements, pages, page switcher and widgets.
void RegisterUiComponents(engine::World& world);

}  // namespace dravent
