#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Result.h"
#include "engine/math/MathTypes.h"

namespace engine {

// A multisampled colour and depth framebuffer that stands in for the screen when the surface
// itself has no samples (every offscreen context, a window whose driver refused them): the
// frame is drawn here and resolved into the real screen before it is shown or read.
// Its GL names belong to the context current at Create.
class MultisampleScreen {
public:
    // `samples` is what is wanted; the driver's maximum is taken when it offers fewer (but at
    // least 2). Fails, naming why, when it offers none or refuses the framebuffer.
    static Result<std::unique_ptr<MultisampleScreen>> Create(int samples, Vec2i size);
    ~MultisampleScreen();
    MultisampleScreen(const MultisampleScreen&) = delete;
    MultisampleScreen& operator=(const MultisampleScreen&) = delete;

    uint32_t Framebuffer() const { return _framebuffer; }
    int Samples() const { return _samples; }
    Vec2i Size() const { return _size; }
    // A window's drawable changes size: the buffers follow (their content is lost).
    Result<void> Resize(Vec2i size);
    // Averages the samples into `target`'s colour (same size); fails on a GL error, e.g. a
    // target whose colour format differs.
    Result<void> ResolveInto(uint32_t target);

    // Whether drawing into `framebuffer` (bound, of at least 16x16 pixels) really averages
    // samples: draws a slanted edge in its corner and looks for partly covered pixels. Some
    // drivers (Mesa's software path under Xvfb) report samples on a window surface and draw
    // none. Leaves the corner cleared.
    static bool DrawsMultisampled(uint32_t framebuffer);

private:
    MultisampleScreen() = default;
    Result<void> Allocate();
    void Release();

    int _samples = 0;
    Vec2i _size{0, 0};
    uint32_t _framebuffer = 0, _color = 0, _depth = 0;
};

}  // namespace engine
