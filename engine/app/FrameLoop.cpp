#include "engine/app/FrameLoop.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "engine/app/StopSignals.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
}

void RunFrames(World& world, Application& app) {
    const AppOptions& options = app.Options();
    Graphics* graphics = world.FindModule<Graphics>();
    const bool capture = !options.screenshot.empty() && graphics && graphics->Context();
    // Fixed frames when asked for a frame count or headless: runs repeat exactly.
    const bool fixed = options.headless || options.frames.has_value();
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
                const auto due = last + std::chrono::duration<double>(1.0 / fps);
                std::this_thread::sleep_until(due);
            }
            const auto now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        const bool captureNow =
            capture && world.GetTime().FrameCount() + 1 == options.ScreenshotFrame();
        if (captureNow) graphics->CaptureNextFrame(options.screenshot);
        world.Step(delta);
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
