/*
 * Checks the size and depth format of an offscreen target up front, but makes its GL objects only
 * when a framebuffer is first asked for. They are then reused for as long as the same context
 * asks; another context causes a release and a rebuild.
 */
#include "engine/render/RenderTarget.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/render/GraphicsContext.h"

namespace engine {

namespace {
constexpr int kMaxSide = 8192;
}

// Checks nothing itself; Create() is where the limits are enforced.
RenderTarget::RenderTarget(int width, int height, int depthBits, std::string name)
    : Object(std::move(name)), _width(width), _height(height), _depthBits(depthBits) {}

RenderTarget::~RenderTarget() {
    ReleaseGpu();
}

Result<std::unique_ptr<RenderTarget>> RenderTarget::Create(int width, int height, int depthBits,
                                                           std::string name) {
    using R = Result<std::unique_ptr<RenderTarget>>;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return R::Fail(fmt::format("render target '{}': size {}x{} is out of range (1..{})", name,
                                   width, height, kMaxSide));
    if (depthBits != 0 && depthBits != 16 && depthBits != 24)
        return R::Fail(fmt::format("render target '{}': depth of {} bits (0, 16 or 24 expected)",
                                   name, depthBits));
    // The name is moved only here, since the error messages above still need it.
    return std::unique_ptr<RenderTarget>(
        new RenderTarget(width, height, depthBits, std::move(name)));
}

void RenderTarget::ReleaseGpu() {
    if (_gpu.Release()) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_color);
        if (_depth) glDeleteRenderbuffers(1, &_depth);
    }
    // The names are cleared even when nothing was deleted, so a stale one cannot be used or
    // deleted later.
    _framebuffer = _color = _depth = 0;
}

Result<uint32_t> RenderTarget::Framebuffer(GraphicsContext& context) {
    if (_gpu.IsIn(context)) return _framebuffer;
    ReleaseGpu();
    context.MakeCurrent();
    // The owner is recorded before anything is generated, so ReleaseGpu() can clean up if the
    // completeness check fails.
    _gpu.Adopt(context);
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
    if (_depthBits) {
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              _depthBits == 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              _width, _height);
    }
    glGenFramebuffers(1, &_framebuffer);
    // A fresh build leaves this framebuffer bound, while the early return above binds nothing, so
    // callers must not rely on the binding.
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    if (_depth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // After this the next call starts again from nothing instead of returning a broken
        // framebuffer.
        ReleaseGpu();
        return Result<uint32_t>::Fail(fmt::format(
            "render target '{}' ({}x{}): the driver refuses the framebuffer (status 0x{:x})",
            Name(), _width, _height, status));
    }
    return _framebuffer;
}

}  // namespace engine
