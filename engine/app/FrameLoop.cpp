#include "engine/app/FrameLoop.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "engine/app/StopSignals.h"
#include "engine/core/Trace.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
}

void RunFrames(World& world, Application& app) {
    const AppOptions& options = app.Options();
    Graphics* graphics = world.FindModule<Graphics>();
    const bool capture = !options.screenshot.empty() && graphics && graphics->HasContext();
    const bool fixed = options.FixedFrames();
    Trace* trace = world.FindModule<Trace>();
    // Until a first frame is shown there is no picture to hold for a display refresh: those
    // frames only wait a moment each, which leaves the processor to loads in the background
    // rather than spinning against them.
    constexpr double kUnshownFrameSeconds = 0.0005;
    bool shownOne = false;
    auto last = Clock::now();
    while (!app.QuitRequested()) {
        if (const int signal = StopSignals::Pending()) {
            world.Log().Warning(fmt::format("{}: stopping", StopSignalName(signal)));
            app.RequestQuit(128 + signal);
            break;
        }
        float delta = 1.0f / 60.0f;
        if (!fixed) {
            const int fps = world.GetTime().TargetFrameRate();
            if (fps > 0) {
                const double seconds = shownOne ? 1.0 / fps : kUnshownFrameSeconds;
                std::this_thread::sleep_until(last + std::chrono::duration<double>(seconds));
            }
            const auto now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        // A context waiting for its driver opens once that is loaded, before it is needed.
        if (graphics) graphics->OpenContextIfReady();
        const bool captureNow =
            capture && world.GetTime().FrameCount() + 1 == options.ScreenshotFrame();
        if (captureNow) graphics->CaptureNextFrame(options.screenshot);
        world.Step(delta);
        const bool shown = graphics && graphics->HasContext() && graphics->ShowsThisFrame();
        shownOne = shownOne || shown;
        // A frame with notable events says when it ended and whether it was put on the screen:
        // tools can tell when what those events changed was first seen. A shown frame's line
        // waits for its pixels, which an offscreen swap does not.
        const uint64_t frame = world.GetTime().FrameCount();
        if (trace && trace->WroteInFrame(frame)) {
            if (shown) graphics->WaitUntilDrawn();
            trace->Write("frame_end", {{"shown", shown}});
        }
        if (captureNow) {
            const auto& outcome = graphics->LastCapture();
            const bool written = outcome && outcome->Ok();
            if (written)
                world.Log().Info(fmt::format("wrote the screenshot {}", options.screenshot));
            app.RequestQuit(written ? 0 : 1);
        }
        if (options.frames && world.GetTime().FrameCount() >= *options.frames) break;
    }
}

}  // namespace engine
