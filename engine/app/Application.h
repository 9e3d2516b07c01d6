#pragma once
#include <functional>
#include <memory>

#include "engine/app/AppOptions.h"
#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace engine {

// The running application, as a module: any part of the program can read the options or end
// the run through it.
class Application final : public WorldModule {
public:
    Application(World& world, AppOptions options,
                std::shared_ptr<const OptionsExtension> extension = {})
        : WorldModule(world), _options(std::move(options)), _extension(std::move(extension)) {}

    const AppOptions& Options() const { return _options; }
    // The program's own options, or null when it registered none of that type.
    template <class T>
    const T* Extension() const {
        return dynamic_cast<const T*>(_extension.get());
    }
    // Ends the run after the current frame, with this exit code.
    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return _quit; }
    int ExitCode() const { return _exitCode; }

private:
    AppOptions _options;
    std::shared_ptr<const OptionsExtension> _extension;
    bool _quit = false;
    int _exitCode = 0;
};

// What the program plugs into the loop: who it is, its own command-line options, and the
// set-up that installs its modules and loads its first scene.
struct AppEntry {
    ProgramInfo program;
    std::shared_ptr<OptionsExtension> options;
    std::function<Result<void>(World&, Application&)> setup;
};

// Parses the command line, makes the world, runs frames until the run ends, returns the exit
// code: 0 success, 1 a failure while running, 2 bad arguments.
int RunApplication(int argc, const char* const* argv, const AppEntry& entry);

}  // namespace engine
