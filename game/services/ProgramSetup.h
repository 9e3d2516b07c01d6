#pragma once
#include "engine/core/Result.h"

namespace engine {
class Application;
class World;
}  // namespace engine

namespace game {

// What the program installs before its first frame: the engine's modules, every component
// type, the player stand-in when the command line asks for one, then the start-up scene.
// The world must already hold the Application module, Input and Graphics (the application
// loop adds them). A failure names what could not be set up.
engine::Result<void> SetupProgram(engine::World& world, engine::Application& app);

}  // namespace game
