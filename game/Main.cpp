#include "engine/app/Application.h"
#include "engine/input/Input.h"

int main(int argc, char** argv) {
    engine::AppEntry entry;
    entry.setup = [](engine::World& world, engine::Application&) -> engine::Result<void> {
        world.Module<engine::Input>();
        return {};
    };
    return engine::RunApplication(argc, argv, entry);
}
