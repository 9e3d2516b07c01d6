#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/MathTypes.h"

namespace engine {

class ResolveDraw;

// How the samples are averaged into the screen: a draw that fetches them from a multisampled
// texture (OpenGL ES 3.1), or the driver's resolve blit (every ES 3.0 context, WebGL 2).
enum class MultisampleResolve { Draw, Blit };

// A multisampled colour and depth framebuffer that stands in for the screen when the surface
// itself has no samples (every offscreen context, a window whose driver refused them): the
// frame is drawn here and resolved into the real screen before it is shown or read.
// Its GL names belong to the context current at Create.
class MultisampleScreen {
public:
    // `samples` is what is wanted; the driver's maximum is taken when it offers fewer (but at
    // least 2). A draw resolves when the context can have one, else the blit (`Blit` asks for
    // the blit whatever the context). Fails, naming why, when it offers no samples or refuses
    // the framebuffer.
    static Result<std::unique_ptr<MultisampleScreen>> Create(
        int samples, Vec2i size, MultisampleResolve wanted = MultisampleResolve::Draw);
    ~MultisampleScreen();
    MultisampleScreen(const MultisampleScreen&) = delete;
    MultisampleScreen& operator=(const MultisampleScreen&) = delete;

    uint32_t Framebuffer() const { return _framebuffer; }
    int Samples() const { return _samples; }
    Vec2i Size() const { return _size; }
    MultisampleResolve Resolve() const {
        return _resolveDraw ? MultisampleResolve::Draw : MultisampleResolve::Blit;
    }
    // For logs: "by a draw", or "by a blit" and why the draw is not there.
    const std::string& DescribeResolve() const { return _resolveText; }
    // A window's drawable changes size: the buffers follow (their content is lost).
    Result<void> Resize(Vec2i size);
    // Averages the samples into `target`'s colour (same size); fails on a GL error, e.g. a
    // target whose colour format differs from the blit's source.
    Result<void> ResolveInto(uint32_t target);

    // Whether drawing into `framebuffer` (bound, of at least 16x16 pixels) really averages
    // samples: draws a slanted edge in its corner and looks for partly covered pixels. Some
    // drivers (Mesa's software path under Xvfb) report samples on a window surface and draw
    // none. Leaves the corner cleared.
    static bool DrawsMultisampled(uint32_t framebuffer);

private:
    MultisampleScreen();
    Result<void> Allocate();
    void Release();
    void UseBlit(const std::string& why);

    int _samples = 0;
    Vec2i _size{0, 0};
    // The colour is a texture with a draw resolve, a renderbuffer with the blit.
    uint32_t _framebuffer = 0, _colorBuffer = 0, _colorTexture = 0, _depth = 0;
    std::unique_ptr<ResolveDraw> _resolveDraw;
    std::string _resolveText;
};

}  // namespace engine
