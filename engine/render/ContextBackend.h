#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/MathTypes.h"

struct SDL_Window;

namespace engine {

// One way of owning a GL ES 3 context: an SDL window (real or on SDL's offscreen driver) or an
// EGL surfaceless context drawing into its own framebuffer.
class ContextBackend {
public:
    virtual ~ContextBackend() = default;
    virtual std::string Describe() const = 0;
    virtual Vec2i DrawableSize() const = 0;
    virtual void MakeCurrent() = 0;
    virtual bool IsCurrent() const = 0;
    virtual void Swap() = 0;
    // The framebuffer that stands for the screen: 0 for a window surface.
    virtual uint32_t ScreenFramebuffer() const { return 0; }
    virtual SDL_Window* NativeWindow() const { return nullptr; }
    virtual Result<void> SetFullscreen(bool fullscreen) = 0;
    virtual Result<void> SetVsync(bool on) = 0;
};

}  // namespace engine
