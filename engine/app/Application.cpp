#include "engine/app/Application.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>

#include "engine/app/AppLifecycle.h"
#include "engine/app/DataFolderLock.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/StopSignals.h"
#include "engine/app/WindowEvents.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/render/DemoScene.h"
#include "engine/render/DriverWarmUp.h"
#include "engine/render/Graphics.h"

namespace engine {

void Application::RequestQuit(int exitCode) {
    if (!_quit) _exitCode = exitCode;
    _quit = true;
}

namespace {

// A graphics failure names the other ways to start.
Result<void> FailWithModes(const std::string& error) {
    return Result<void>::Fail(
        fmt::format("{} (run with --offscreen to render without a display, or --headless)", error));
}

Result<void> OpenContext(World& world, const AppOptions& options, const ProgramInfo& program,
                         bool softwareDriver = false) {
    auto context = options.offscreen
                       ? GraphicsContext::CreateOffscreen(options.windowWidth, options.windowHeight,
                                                          OffscreenBackend::Auto, options.msaa)
                       : GraphicsContext::OpenWindow({.title = program.title,
                                                      .width = options.windowWidth,
                                                      .height = options.windowHeight,
                                                      .samples = options.msaa,
                                                      .sampledSurface = !softwareDriver});
    if (!context) return FailWithModes(context.ErrorMessage());
    world.Log().Info(fmt::format("graphics: {}", context.Value()->Describe()));
    return world.Module<Graphics>().AttachContext(std::move(context.Value()));
}

// Why the graphics could not be had, once the run has ended for it.
struct GraphicsFailure {
    std::string reason;
};

// A window, or an offscreen surface; headless runs keep a screen size for cameras and UI.
// Natively the GL driver loads on a worker meanwhile and the context opens on the main thread
// when the first frame needs it (nothing is drawn in the frames of loading before it); a
// failure then ends the run as one now would.
Result<void> StartGraphics(World& world, const AppOptions& options, const ProgramInfo& program,
                           const std::shared_ptr<GraphicsFailure>& failure) {
    RegisterRenderComponents(world);
    Graphics& graphics = world.Module<Graphics>();
    graphics.SetScreenSize({options.windowWidth, options.windowHeight});
    if (!options.WantsGraphics()) return {};
    if (!options.offscreen) {
        world.AddModule<WindowEvents>();
        world.GetTime().SetTargetFrameRate(60);
    }
    // The driver loads while a window's video starts (that is mostly parsing and round trips to
    // the display), rather than after it. A display that cannot be had still fails before the
    // setup, once the loading thread has ended.
    std::shared_ptr<DriverWarmUp> warmUp = DriverWarmUp::Start();
    std::shared_ptr<void> video;
    if (!options.offscreen) {
        auto held = GraphicsContext::PrepareWindow();
        if (!held) return FailWithModes(held.ErrorMessage());
        video = std::move(held).Value();
    }
    if (!warmUp) return OpenContext(world, options, program);
    // The opener keeps the warm-up and the window's video until the context is there.
    graphics.OpenContextWhenNeeded(
        [warmUp] { return warmUp->Done(); },
        [&world, options, program, warmUp, video, failure] {
            const bool software = warmUp->SoftwareDriver();
            if (Result<void> opened = OpenContext(world, options, program, software); !opened) {
                world.Log().Error(opened.ErrorMessage());
                failure->reason = opened.ErrorMessage();
                if (auto* app = world.FindModule<Application>()) app->RequestQuit(1);
            }
        });
    return {};
}

}  // namespace

int RunApplication(int argc, const char* const* argv, const AppEntry& entry) {
    const ProgramInfo& program = entry.program;
    AppOptions options = ParseCommandLine(argc, argv, program, entry.options.get());
    if (options.exitNow) return *options.exitNow;
    options.dataDir = ResolveDataDir(options, program);
    options.assetsDir =
        ResolveAssetsDir(options, argc > 0 ? argv[0] : program.name.c_str(), program);
    const Result<DataFolderLock> lock = DataFolderLock::Take(options.dataDir, program.name);
    if (!lock) {
        std::cerr << program.name << ": " << lock.ErrorMessage() << "\n";
        return 1;
    }
    const StopSignals signals;  // before SDL starts, so that it installs none of its own

    // On the heap: in a browser the frames go on after this call's stack has been given back.
    auto worldOwner = std::make_unique<World>(options.seed.value_or(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())));
    World& world = *worldOwner;
    world.SetDataDir(options.dataDir);
    world.Log().OpenFile(options.dataDir / (program.name + ".log"));
    world.Log().SetStderrLevel(options.dev ? LogType::Info : LogType::Warning);
    if (!lock->Warning().empty()) world.Log().Warning(lock->Warning());
    Application& app = world.AddModule<Application>(options, entry.options);

    Trace& trace = world.AddModule<Trace>();
    if (!options.trace.empty() && !trace.Open(options.trace)) return 1;
    world.OnSceneActivated().Add([&trace](Scene& scene) {
        trace.Write("scene_loaded", {{"scene", scene.Name()}});
    });

    world.Module<Input>();
    world.AddModule<AppLifecycle>();
    auto graphicsFailure = std::make_shared<GraphicsFailure>();
    if (Result<void> graphics = StartGraphics(world, options, program, graphicsFailure);
        !graphics) {
        world.Log().Error(graphics.ErrorMessage());
        trace.Write("exit", {{"code", 1}, {"reason", graphics.ErrorMessage()}});
        return 1;
    }
    if (options.demo) {
        BuildDemoScene(world);
    } else if (entry.setup) {
        Result<void> ready = entry.setup(world, app);
        if (!ready) {
            world.Log().Error(ready.ErrorMessage());
            trace.Write("exit", {{"code", 1}, {"reason", ready.ErrorMessage()}});
            return 1;
        }
    }
    RunFrames(world, app);
    const int code = app.ExitCode();
    const auto frames = static_cast<long long>(world.GetTime().FrameCount());
    if (!graphicsFailure->reason.empty())
        trace.Write("exit", {{"code", code}, {"reason", graphicsFailure->reason}});
    else if (const int signal = StopSignals::Pending())
        trace.Write("exit",
                    {{"code", code}, {"frames", frames}, {"signal", StopSignalName(signal)}});
    else
        trace.Write("exit", {{"code", code}, {"frames", frames}});
    return code;
}

}  // namespace engine
