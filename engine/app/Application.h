#pragma once
#include <functional>

#include "engine/app/AppOptions.h"
#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace engine {

// The running application, as a module: any part of the game can read the options or end the
// run through it.
class Application final : public WorldModule {
public:
    Application(World& world, AppOptions options)
        : WorldModule(world), _options(std::move(options)) {}

    const AppOptions& Options() const { return _options; }
    // Ends the run after the current frame, with this exit code.
    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return _quit; }
    int ExitCode() const { return _exitCode; }

private:
    AppOptions _options;
    bool _quit = false;
    int _exitCode = 0;
};

// What the program plugs into the loop: it installs its modules and loads its first scene.
struct AppEntry {
    std::function<Result<void>(World&, Application&)> setup;
};

// Parses the command line, makes the world, runs frames until the run ends, returns the exit
// code: 0 success, 1 a failure while running, 2 bad arguments.
int RunApplication(int argc, const char* const* argv, const AppEntry& entry);

}  // namespace engine
