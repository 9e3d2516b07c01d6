// The engine on its own: the application loop around the demo scene, with the engine's options
// only (`engine_demo --offscreen --screenshot demo.png`).
#include "engine/app/Application.h"
#include "engine/render/DemoScene.h"

int main(int argc, char** argv) {
    engine::AppEntry entry;
    entry.setup = [](engine::World& world, engine::Application&) -> engine::Result<void> {
        engine::BuildDemoScene(world);
        return {};
    };
    return engine::RunApplication(argc, argv, entry);
}
