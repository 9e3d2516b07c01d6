#pragma once
#include <memory>
#include <string>

#include "engine/render/ContextBackend.h"

namespace engine {

struct WindowSettings;

// A GL ES 3 context on an SDL window. With `offscreen` the window is hidden and SDL's offscreen
// video driver is preferred (unless SDL_VIDEODRIVER names another). A window asks for a
// multisampled surface when the settings want samples, and goes without when that is refused.
class SdlContextBackend final : public ContextBackend {
public:
    static Result<std::unique_ptr<ContextBackend>> Create(const WindowSettings& settings,
                                                          bool offscreen);
    // Starts SDL's video for a window made later: a missing display is told now, as Create
    // would tell it. Video stays up while the hold lives.
    static Result<std::shared_ptr<void>> HoldWindowVideo();
    // The engine takes no text, so the input method SDL opens for an X11 window need not read
    // the locale's compose table (most of the video start) unless XCOMPOSEFILE names one. Sets
    // the environment: call it before other threads start.
    static void SkipComposeTable();
    ~SdlContextBackend() override;

    std::string Describe() const override;
    Vec2i DrawableSize() const override;
    void MakeCurrent() override;
    bool IsCurrent() const override;
    void Swap() override;
    SDL_Window* NativeWindow() const override { return _window; }
    Result<void> SetFullscreen(bool fullscreen) override;
    Result<void> SetVsync(bool on) override;

private:
    SdlContextBackend() = default;
    // The window and its context; false (SDL's error set) when either cannot be made.
    bool OpenSurface(const WindowSettings& settings, int samples);
    void CloseSurface();
    // Whether the surface just opened reports samples and really draws with them.
    bool SurfaceMultisamples();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    bool _videoInit = false;
    bool _offscreen = false;
    std::string _samplesRefused;  // why the driver gave no multisampled surface, if it did not
    std::string _eglRefused;      // why an X11 window's context came through GLX, if it did
};

}  // namespace engine
