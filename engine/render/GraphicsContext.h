#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/MathTypes.h"

struct SDL_Window;
struct __GLsync;

namespace engine {

class ContextBackend;
class MultisampleScreen;

struct WindowSettings {
    std::string title;  // the program's, from the application
    int width = 540;    // portrait by default
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    int samples = 0;  // multisample anti-aliasing: 0 is off, else the samples wanted per pixel
    // Off: the samples go straight to a framebuffer of the context's, with no try of a
    // multisampled window surface (a driver known to draw none on one).
    bool sampledSurface = true;
};

enum class OffscreenBackend {
    Auto,  // SDL's offscreen driver, falling back to EGL surfaceless
    Sdl,   // a hidden SDL window (SDL's offscreen driver unless SDL_VIDEODRIVER says else)
    EglSurfaceless,  // Mesa's surfaceless EGL platform: no display, no SDL video
};

// An OpenGL ES 3 context with somewhere to draw: a window, or an offscreen surface of a fixed
// size. Every GL call of the engine happens with one of these current. Main thread only.
class GraphicsContext {
public:
    static Result<std::unique_ptr<GraphicsContext>> OpenWindow(const WindowSettings& settings = {});
    // What a window needs first (the video system), started now for a window opened later: a
    // missing display fails here with OpenWindow's message. Kept up while the hold lives.
    static Result<std::shared_ptr<void>> PrepareWindow();
    // For a window started later in this process; it changes the environment, so it comes
    // before any other thread starts.
    static void PrepareProcessForWindows();
    // With `samples` > 0 the frame is drawn multisampled: on the window's surface when the
    // driver grants one, else (and always offscreen) into a multisampled framebuffer resolved at
    // Swap. Anti-aliasing that cannot be had is left off; AntiAliasing() says which was taken.
    static Result<std::unique_ptr<GraphicsContext>> CreateOffscreen(
        int width, int height, OffscreenBackend backend = OffscreenBackend::Auto, int samples = 0);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    bool IsOffscreen() const { return _offscreen; }
    // e.g. "offscreen (SDL offscreen), 4x multisampled framebuffer"; for logs.
    std::string Describe() const;
    // How the frame is anti-aliased, e.g. "off" or "4x multisampled window surface".
    const std::string& AntiAliasing() const { return _antiAliasing; }
    // Samples per pixel of the screen as drawn: 0 without multisampling.
    int Samples() const { return _samples; }
    // Size of the screen's framebuffer in pixels (differs from the window size on high-DPI).
    Vec2i DrawableSize() const;
    void MakeCurrent();
    bool IsCurrent() const;
    // Shows the finished frame (a flush offscreen). Waits while the driver still has
    // kFramesInFlight earlier frames to finish.
    void Swap();
    // Blocks until every frame swapped so far is drawn: an offscreen swap only hands the frame
    // to the driver. For tools that time when a frame was really there.
    void WaitUntilDrawn();
    // Whether Swap resolves the multisampled screen: a window shows the resolved frame, while an
    // offscreen surface is only ever read, and a read resolves (ResolvedScreenFramebuffer). A
    // resolve must wait for the frame's samples, so offscreen frames go on without that wait.
    bool ResolvesAtSwap() const { return _multisample && !_offscreen; }
    static constexpr int kFramesInFlight = 2;
    Result<void> SetFullscreen(bool fullscreen);
    Result<void> SetVsync(bool on);
    // The SDL window, or nullptr for an EGL surfaceless context.
    SDL_Window* NativeWindow() const;
    // The framebuffer that stands for the screen: the multisampled one when there is one, else
    // 0 unless the context has no surface.
    uint32_t ScreenFramebuffer();
    // The framebuffer holding the finished frame in single samples, for reading pixels: the
    // multisampled screen is resolved into it first.
    uint32_t ResolvedScreenFramebuffer();

    // GPU resources keep this to delete their GL names in the context that made them, and to
    // know when that context (and with it their names) is gone.
    std::weak_ptr<GraphicsContext* const> Link() const { return _link; }

private:
    GraphicsContext(std::unique_ptr<ContextBackend> backend, bool offscreen);
    static Result<std::unique_ptr<GraphicsContext>> Wrap(
        Result<std::unique_ptr<ContextBackend>> backend, bool offscreen, int samples);

    void PaceFrames();
    void SetUpAntiAliasing(int samples);
    void DropMultisampling(const std::string& why);

    std::unique_ptr<ContextBackend> _backend;
    std::shared_ptr<GraphicsContext* const> _link;
    bool _offscreen;
    std::unique_ptr<MultisampleScreen> _multisample;
    std::string _antiAliasing = "off";
    int _samples = 0;
    std::array<__GLsync*, kFramesInFlight> _frameFences{};
    int _nextFence = 0;
};

}  // namespace engine
