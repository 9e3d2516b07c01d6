/*
 * Opens an OpenGL ES context on an SDL or EGL backend and carries the screen through each frame.
 * The factories check the size, create a backend and pass it to Wrap, which settles the
 * anti-aliasing before the caller gets the context. Drawing goes to whatever ScreenFramebuffer
 * names; Swap then resolves a multisampled window, presents it and paces the CPU with fences. If
 * multisampling fails at some step, it is dropped and the backend's own framebuffer takes over, so
 * callers should ask for the framebuffer again rather than keep its name.
 */
#include "engine/render/GraphicsContext.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/render/EglContextBackend.h"
#include "engine/render/MultisampleScreen.h"
#include "engine/render/SdlContextBackend.h"

namespace engine {

namespace {
constexpr int kMaxSide = 16384;

// Runs before a backend is created, so a bad size costs no window or context. The limit itself is
// allowed: a side of 16384 passes, 0 and 16385 fail.
Result<void> CheckSize(int width, int height, const char* what) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Result<void>::Fail(fmt::format("{} size {}x{} is out of range (1..{} per side)",
                                              what, width, height, kMaxSide));
    return {};
}
}  // namespace

// The link holds this object's address, and resources keep weak pointers to it. That works because
// the context can be neither copied nor assigned, so the address holds until the destructor.
GraphicsContext::GraphicsContext(std::unique_ptr<ContextBackend> backend, bool offscreen)
    : _backend(std::move(backend)),
      _link(std::make_shared<GraphicsContext* const>(this)),
      _offscreen(offscreen) {}

// GL objects have to be deleted while the backend still exists and with this context current,
// since another context may be current when this one is destroyed. The backend itself goes after
// this body, with the members.
GraphicsContext::~GraphicsContext() {
    if (_multisample) {
        _backend->MakeCurrent();
        _multisample.reset();
    }
    // Slots stay null until enough frames have been swapped, so a context that never swapped has
    // no fence to delete and is not made current for it.
    if (std::any_of(_frameFences.begin(), _frameFences.end(), [](GLsync f) { return f; })) {
        _backend->MakeCurrent();
        for (GLsync& fence : _frameFences)
            if (fence) glDeleteSync(fence), fence = nullptr;
    }
    _link.reset();  // resources that outlive us must not touch the names that die with us
}

// A backend failure is passed on with its own message. A failure of anti-aliasing is not an error
// here: the context is still returned, without multisampling.
Result<std::unique_ptr<GraphicsContext>> GraphicsContext::Wrap(
    Result<std::unique_ptr<ContextBackend>> backend, bool offscreen, int samples) {
    if (!backend) return Result<std::unique_ptr<GraphicsContext>>::Fail(backend.ErrorMessage());
    std::unique_ptr<GraphicsContext> context(
        new GraphicsContext(std::move(backend).Value(), offscreen));
    context->SetUpAntiAliasing(samples);
    return context;
}

// Prefers samples the surface already has, then tries a framebuffer of its own. With samples at 0
// or below nothing is touched, and the description keeps its initial "off".
void GraphicsContext::SetUpAntiAliasing(int samples) {
    if (samples <= 0) return;
    _backend->MakeCurrent();
    const uint32_t surface = _backend->ScreenFramebuffer();
    // GL_SAMPLES is answered for the bound framebuffer, so the surface must be bound before the
    // query.
    glBindFramebuffer(GL_FRAMEBUFFER, surface);
    GLint surfaceSamples = 0;
    glGetIntegerv(GL_SAMPLES, &surfaceSamples);
    // The surface's own count is recorded, not the one asked for: a request for 8 on a surface
    // with 4 reports 4. A count of 0 or 1 is no multisampling, so the code goes on to its own
    // framebuffer.
    if (surfaceSamples >= 2) {
        _samples = surfaceSamples;
        _antiAliasing = fmt::format("{}x multisampled window surface", surfaceSamples);
        return;
    }
    auto screen = MultisampleScreen::Create(samples, _backend->DrawableSize());
    if (!screen) return DropMultisampling(screen.ErrorMessage());
    _multisample = std::move(screen).Value();
    // A blit into a surface of another colour format fails: better found now than per frame.
    // A draw takes any colour format.
    if (_multisample->Resolve() == MultisampleResolve::Blit)
        if (auto resolved = _multisample->ResolveInto(surface); !resolved)
            return DropMultisampling(resolved.ErrorMessage());
    _samples = _multisample->Samples();
    _antiAliasing =
        fmt::format("{}x multisampled framebuffer, resolved into the {} {}", _samples,
                    _offscreen ? "offscreen surface" : "window", _multisample->DescribeResolve()) +
        (_offscreen ? " when read" : "");
}

// Clearing the pointer is what switches the drawing over, since ScreenFramebuffer,
// ResolvedScreenFramebuffer and ResolvesAtSwap all test it. Multisampling is not tried again
// later, because only Wrap sets it up.
void GraphicsContext::DropMultisampling(const std::string& why) {
    _multisample.reset();
    _samples = 0;
    _antiAliasing = "off (" + why + ")";
}

Result<std::unique_ptr<GraphicsContext>> GraphicsContext::OpenWindow(
    const WindowSettings& settings) {
    if (auto size = CheckSize(settings.width, settings.height, "window"); !size)
        return Result<std::unique_ptr<GraphicsContext>>::Fail(size.ErrorMessage());
    return Wrap(SdlContextBackend::Create(settings, false), false, settings.samples);
}

Result<std::shared_ptr<void>> GraphicsContext::PrepareWindow() {
    return SdlContextBackend::HoldWindowVideo();
}

void GraphicsContext::PrepareProcessForWindows() {
    SdlContextBackend::SkipComposeTable();
}

// A backend named by the caller is the only one tried, and its error is returned as it is. Auto
// falls through to the attempts below the switch.
Result<std::unique_ptr<GraphicsContext>> GraphicsContext::CreateOffscreen(int width, int height,
                                                                          OffscreenBackend backend,
                                                                          int samples) {
    if (auto size = CheckSize(width, height, "offscreen surface"); !size)
        return Result<std::unique_ptr<GraphicsContext>>::Fail(size.ErrorMessage());
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.resizable = false;
    switch (backend) {
        case OffscreenBackend::Sdl:
            return Wrap(SdlContextBackend::Create(settings, true), true, samples);
        case OffscreenBackend::EglSurfaceless:
            return Wrap(EglContextBackend::Create(width, height), true, samples);
        case OffscreenBackend::Auto:
            break;
    }
    // Only a failure to create the backend leads on to EGL; lost anti-aliasing does not. The SDL
    // result is kept so that, if both fail, the message gives both reasons.
    auto sdl = SdlContextBackend::Create(settings, true);
    if (sdl) return Wrap(std::move(sdl), true, samples);
    auto egl = EglContextBackend::Create(width, height);
    if (egl) return Wrap(std::move(egl), true, samples);
    return Result<std::unique_ptr<GraphicsContext>>::Fail(fmt::format(
        "no offscreen OpenGL ES 3 context: {}; and {}", sdl.ErrorMessage(), egl.ErrorMessage()));
}

std::string GraphicsContext::Describe() const {
    return _backend->Describe() + ", anti-aliasing " + _antiAliasing;
}
Vec2i GraphicsContext::DrawableSize() const {
    return _backend->DrawableSize();
}
void GraphicsContext::MakeCurrent() {
    _backend->MakeCurrent();
}
bool GraphicsContext::IsCurrent() const {
    return _backend->IsCurrent();
}
// The resolve has to come before the backend's swap, which presents the surface and not the
// multisampled framebuffer. The fence comes last so that it covers all of this frame's commands.
void GraphicsContext::Swap() {
    if (ResolvesAtSwap())
        if (auto resolved = _multisample->ResolveInto(_backend->ScreenFramebuffer()); !resolved)
            DropMultisampling(resolved.ErrorMessage());
    _backend->Swap();
    PaceFrames();
}

void GraphicsContext::WaitUntilDrawn() {
    MakeCurrent();
    glFinish();
}

// The fences form a ring with one slot per frame in flight. With two slots, the third swap waits
// for the first frame's fence and then puts its own in that slot, the fourth waits for the second,
// and so on.
void GraphicsContext::PaceFrames() {
    // Without a display's vsync nothing holds the CPU back, and a software rasterizer that
    // falls behind keeps every queued frame's data: a few hundred megabytes in a long run.
    GLsync& fence = _frameFences[static_cast<size_t>(_nextFence)];
    if (fence) {
#ifdef __EMSCRIPTEN__
        constexpr GLuint64 kWait = 0;  // WebGL2 lets the page's thread poll a fence, not wait
#else
        constexpr GLuint64 kWait = 1'000'000'000;
#endif
        // The flush bit sends the fence to the driver, as a fence still sitting in the queue would
        // never signal. The wait is in nanoseconds, so it ends after one second at the latest, and
        // the fence is deleted whether or not it signalled.
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWait);
        glDeleteSync(fence);
    }
    fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    _nextFence = (_nextFence + 1) % kFramesInFlight;
}
Result<void> GraphicsContext::SetFullscreen(bool fullscreen) {
    return _backend->SetFullscreen(fullscreen);
}
Result<void> GraphicsContext::SetVsync(bool on) {
    return _backend->SetVsync(on);
}
SDL_Window* GraphicsContext::NativeWindow() const {
    return _backend->NativeWindow();
}
// Matches the multisampled framebuffer to the drawable before handing it out, so call it before
// drawing a frame. If the resize fails, this same call already returns the backend's framebuffer.
uint32_t GraphicsContext::ScreenFramebuffer() {
    if (!_multisample) return _backend->ScreenFramebuffer();
    // A window's drawable follows the window's size.
    if (auto resized = _multisample->Resize(_backend->DrawableSize()); !resized) {
        DropMultisampling(resized.ErrorMessage());
        return _backend->ScreenFramebuffer();
    }
    return _multisample->Framebuffer();
}

// Offscreen swaps skip the resolve, so pixels must be read through here to include the latest
// drawing. Each call resolves again while multisampling is on.
uint32_t GraphicsContext::ResolvedScreenFramebuffer() {
    const uint32_t surface = _backend->ScreenFramebuffer();
    if (_multisample)
        if (auto resolved = _multisample->ResolveInto(surface); !resolved)
            DropMultisampling(resolved.ErrorMessage());
    return surface;
}

}  // namespace engine
