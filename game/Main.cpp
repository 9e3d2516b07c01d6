// The program: the application loop around the game's set-up (game/services/ProgramSetup.h),
// which installs the engine's modules, every component type and, for --autoplay or --taps, the
// player stand-in, then loads the start-up scene.
#include "engine/app/Application.h"
#include "game/services/ProgramSetup.h"

int main(int argc, char** argv) {
    engine::AppEntry entry;
    entry.setup = game::SetupProgram;
    return engine::RunApplication(argc, argv, entry);
}
