// In a browser the page owns the loop: each of its animation frames steps the world once, and
// nothing may block. Screenshots come from the browser itself.
#include "engine/app/FrameLoop.h"

#include <emscripten.h>

namespace engine {

namespace {
struct Loop {
    World* world;
    Application* app;
    double last;
};

void StepOnce(void* data) {
    auto& loop = *static_cast<Loop*>(data);
    const double now = emscripten_get_now();
    const float delta = static_cast<float>((now - loop.last) / 1000.0);
    loop.last = now;
    const AppOptions& options = loop.app->Options();
    loop.world->Step(options.frames ? 1.0f / 60.0f : delta);
    const bool counted = options.frames && loop.world->GetTime().FrameCount() >= *options.frames;
    if (loop.app->QuitRequested() || counted) emscripten_cancel_main_loop();
}
}  // namespace

void RunFrames(World& world, Application& app) {
    // Lives for the page: the loop keeps running after this call unwinds.
    static Loop loop;
    loop = {&world, &app, emscripten_get_now()};
    emscripten_set_main_loop_arg(StepOnce, &loop, 0, 1);
}

}  // namespace engine
