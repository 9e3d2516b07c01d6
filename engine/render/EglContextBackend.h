#pragma once
#include <memory>

#include "engine/render/ContextBackend.h"

namespace engine {

// A GL ES 3 context with no surface at all (Mesa's surfaceless platform): draws into a colour
// and depth framebuffer of the given size. Works with no display and no SDL video driver.
class EglContextBackend final : public ContextBackend {
public:
    static Result<std::unique_ptr<ContextBackend>> Create(int width, int height);
    // Initialises the process's surfaceless display, which loads the GL driver; any thread, and
    // a second call costs nothing. Other backends then find the driver's libraries loaded.
    // The driver's name, e.g. "swrast" (empty when EGL does not tell).
    static Result<std::string> InitializeDisplay();
    ~EglContextBackend() override;

    std::string Describe() const override { return "offscreen (EGL surfaceless)"; }
    Vec2i DrawableSize() const override { return {_width, _height}; }
    void MakeCurrent() override;
    bool IsCurrent() const override;
    void Swap() override;
    uint32_t ScreenFramebuffer() const override { return _framebuffer; }
    Result<void> SetFullscreen(bool fullscreen) override;
    Result<void> SetVsync(bool on) override;

private:
    EglContextBackend() = default;
    Result<void> CreateFramebuffer();

    // Unused in the browser's build, which has no EGL.
    [[maybe_unused]] void* _display = nullptr;  // EGLDisplay
    [[maybe_unused]] void* _context = nullptr;  // EGLContext
    int _width = 0, _height = 0;
    uint32_t _framebuffer = 0;
    [[maybe_unused]] uint32_t _colorBuffer = 0, _depthBuffer = 0;
};

}  // namespace engine
