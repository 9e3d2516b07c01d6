// The program: the application loop around the game's name, its command-line options
// (game/services/GameOptions.h) and its set-up (game/services/ProgramSetup.h),
// which installs the engine's modules, every component type and, for --autoplay or --taps, the
// player stand-in, then loads the start-up scene.
#include "engine/app/Application.h"
#include "game/services/GameOptions.h"
#include "game/services/ProgramSetup.h"

int main(int argc, char** argv) {
    engine::AppEntry entry;
    entry.program = game::GameProgram();
    entry.options = std::make_shared<game::GameOptions>();
    entry.setup = game::SetupProgram;
    return engine::RunApplication(argc, argv, entry);
}
