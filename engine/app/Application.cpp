#include "engine/app/Application.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "engine/core/Trace.h"

namespace engine {

void Application::RequestQuit(int exitCode) {
    if (!_quit) _exitCode = exitCode;
    _quit = true;
}

namespace {

using Clock = std::chrono::steady_clock;

void RunFrames(World& world, Application& app) {
    const AppOptions& options = app.Options();
    // Fixed frames when asked for a frame count or headless: runs repeat exactly.
    const bool fixed = options.headless || options.frames.has_value();
    auto last = Clock::now();
    while (!app.QuitRequested()) {
        float delta = 1.0f / 60.0f;
        if (!fixed) {
            const int fps = world.GetTime().TargetFrameRate();
            if (fps > 0) {
                const auto due = last + std::chrono::duration<double>(1.0 / fps);
                std::this_thread::sleep_until(due);
            }
            const auto now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        world.Step(delta);
        if (options.frames && world.GetTime().FrameCount() >= *options.frames) break;
    }
}

}  // namespace

int RunApplication(int argc, const char* const* argv, const AppEntry& entry) {
    AppOptions options = ParseCommandLine(argc, argv);
    if (options.exitNow) return *options.exitNow;
    options.dataDir = ResolveDataDir(options);
    options.assetsDir = ResolveAssetsDir(options, argc > 0 ? argv[0] : "cranehouse");

    World world(options.seed.value_or(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())));
    world.SetDataDir(options.dataDir);
    world.Log().OpenFile(options.dataDir / "cranehouse.log");
    world.Log().SetStderrLevel(options.dev ? LogType::Info : LogType::Warning);
    Application& app = world.AddModule<Application>(options);

    Trace& trace = world.AddModule<Trace>();
    if (!options.trace.empty() && !trace.Open(options.trace)) return 1;
    world.OnSceneActivated().Add([&trace](Scene& scene) {
        trace.Write("scene_loaded", {{"scene", scene.Name()}});
    });

    if (entry.setup) {
        Result<void> ready = entry.setup(world, app);
        if (!ready) {
            world.Log().Error(ready.ErrorMessage());
            trace.Write("exit", {{"code", 1}, {"reason", ready.ErrorMessage()}});
            return 1;
        }
    }
    RunFrames(world, app);
    const int code = app.ExitCode();
    trace.Write("exit",
                {{"code", code}, {"frames", static_cast<long long>(world.GetTime().FrameCount())}});
    return code;
}

}  // namespace engine
