#pragma once

namespace engine {
class World;
}

namespace dravent {

// Makes the framework's audio components known to scene files.
void RegisterAudioFrameworkComponents(engine::World& world);

}  // namespace dravent
