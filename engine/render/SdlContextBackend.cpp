/*
 * Opens an SDL window, hidden when offscreen, with an OpenGL ES 3 context, and falls back step by
 * step when a driver refuses. Video starts first, then a surface is tried; an X11 refusal under
 * EGL restarts video for GLX, and a refused or ineffective multisampled surface is replaced by a
 * plain one. Each retry closes the old window and context before opening the next. The reasons for
 * falling back are kept as strings and end up in the backend's description. Teardown runs the
 * other way: context, window, then the count held on SDL's video subsystem.
 */
#include "engine/render/SdlContextBackend.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <string_view>

#include "engine/render/DriverPin.h"
#include "engine/render/GlesRequirement.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/MultisampleScreen.h"

namespace engine {

namespace {

// SDL probes Wayland and X11 first; offscreen contexts want its offscreen driver unless the
// environment names one. A default-priority hint gives way to SDL_VIDEODRIVER.
bool InitVideo(bool preferOffscreen) {
    // Has to be read before the init call, which would make it true. When video is already running
    // its driver is chosen, so the hint is left alone.
    const bool alreadyUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (preferOffscreen && !alreadyUp)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
    const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Undone at once, so that a later start of video for a visible window does not inherit the
    // offscreen preference.
    if (preferOffscreen && !alreadyUp) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return ok;
}

// An X11 window's ES context comes through GLX unless SDL is told to use EGL; under the
// software driver GLX's first context costs several times EGL's (its start-up compiles). GLX is
// what is left when EGL refuses; SDL_VIDEO_X11_FORCE_EGL in the environment has the last word.
bool PreferEglOnX11() {
    // At default priority the set does not displace a value from the environment; the second call
    // then reads whichever value holds.
    return SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT) &&
           SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
}

// Without a display SDL falls back to a video driver that shows nothing: a window there would
// run unseen. It is taken only when SDL_VIDEODRIVER names it.
bool ShowsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// Success leaves the caller owning one count on the video subsystem, to be given back with
// SDL_QuitSubSystem; failure leaves none.
Result<void> StartVideo(bool offscreen, const char* what) {
    if (!offscreen) (void)PreferEglOnX11();  // read as the video system starts
    if (!InitVideo(offscreen))
        return Result<void>::Fail(
            fmt::format("cannot open a {}: no video device ({})", what, SDL_GetError()));
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL_GetHint also sees the environment variable. An empty value counts as naming no driver.
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!offscreen && driver && ShowsNothing(driver) && !(named && *named)) {
        // Copied before the quit, because the message needs the name after the driver behind the
        // pointer has been shut down.
        const std::string found = driver;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Result<void>::Fail(fmt::format(
            "cannot open a {}: no display to show it on (SDL found only its '{}' video driver, "
            "which shows nothing; SDL_VIDEODRIVER={} runs on it anyway)",
            what, found, found));
    }
    return {};
}

// These attributes are global to SDL and are read while the window and context are made, so they
// are set before each attempt. The reset clears whatever an earlier attempt or other code left
// behind.
void RequestGles3(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

Result<std::unique_ptr<ContextBackend>> SdlContextBackend::Create(const WindowSettings& settings,
                                                                  bool offscreen) {
    using R = Result<std::unique_ptr<ContextBackend>>;
    const char* what = offscreen ? "offscreen context (SDL)" : "window";
    std::unique_ptr<SdlContextBackend> backend(new SdlContextBackend());
    backend->_offscreen = offscreen;
    if (auto video = StartVideo(offscreen, what); !video) return R::Fail(video.ErrorMessage());
    // Set only once the start has succeeded, so the destructor gives back a count that was really
    // taken. From here an early return cleans up through the backend's destructor.
    backend->_videoInit = true;

    // Offscreen, the surface is a plain pbuffer: the context multisamples into a framebuffer.
    const int samples = offscreen || !settings.sampledSurface ? 0 : settings.samples;
    if (!offscreen && settings.samples > 0 && !settings.sampledSurface)
        backend->_samplesRefused = "software driver: no multisampled window surface tried";
    const char* driver = SDL_GetCurrentVideoDriver();
    // A GLX retry makes sense only where EGL was in force on X11. Elsewhere the hint may be on
    // too, but it has no bearing on that driver.
    const bool eglFirst = !offscreen && driver && std::string_view(driver) == "x11" &&
                          SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
    bool opened = backend->OpenSurface(settings, samples);
    if (!opened && eglFirst) {
        // The video system reads the choice as it starts: it starts again, for GLX.
        backend->_eglRefused = SDL_GetError();
        // The window belongs to the running video system, so it goes before that system is shut
        // down. The error was saved first, since later SDL calls may replace it.
        backend->CloseSurface();
        // Override priority is needed here: it beats both the earlier default and a value from the
        // environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_OVERRIDE);
        // The direct quit and init bypass the subsystem's counting, so the count taken by
        // StartVideo, and one taken by HoldWindowVideo, still stand afterwards.
        SDL_VideoQuit();
        if (SDL_VideoInit(nullptr) != 0)
            return R::Fail(
                fmt::format("cannot open a {}: no video device ({})", what, SDL_GetError()));
        opened = backend->OpenSurface(settings, samples);
    }
    // Reached after the GLX retry as well. With 4 samples on X11 the attempts can run 4x on EGL,
    // 4x on GLX, then a plain surface on GLX.
    if (!opened && samples > 0) {
        backend->_samplesRefused = fmt::format("{}x surface refused: {}", samples, SDL_GetError());
        backend->CloseSurface();
        opened = backend->OpenSurface(settings, 0);
    } else if (opened && samples > 0 && !backend->SurfaceMultisamples()) {
        // A plain surface then; the context multisamples into a framebuffer of its own.
        backend->_samplesRefused = fmt::format("the {}x surface drew no samples", samples);
        backend->CloseSurface();
        opened = backend->OpenSurface(settings, 0);
    }
    // A failed OpenSurface leaves _window null only if the window itself was refused; a window
    // without a context falls through to the next message.
    if (!backend->_window)
        return R::Fail(fmt::format("cannot open a {} of {}x{} on video driver '{}': {}", what,
                                   settings.width, settings.height,
                                   SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?",
                                   SDL_GetError()));
    if (!opened)
        return R::Fail(fmt::format("cannot create an OpenGL ES 3.0 context for the {}: {}", what,
                                   SDL_GetError()));
    // Creating the context also made it current, which the check and the vsync call below build
    // on.
    if (auto gles = RequireGles3(what); !gles) return R::Fail(gles.ErrorMessage());
    if (!offscreen) (void)backend->SetVsync(settings.vsync);  // best effort: not every driver can
    return std::unique_ptr<ContextBackend>(std::move(backend));
}

// The pointer inside a successful result is null by design, so callers test the result and not the
// pointer. While it lives, a Create call only adds to the count, and an offscreen one gets the
// driver already running.
Result<std::shared_ptr<void>> SdlContextBackend::HoldWindowVideo() {
    if (auto video = StartVideo(false, "window"); !video)
        return Result<std::shared_ptr<void>>::Fail(video.ErrorMessage());
    // Holds nothing but the subsystem's count: the deleter runs for the null pointer too.
    return std::shared_ptr<void>(nullptr, [](void*) { SDL_QuitSubSystem(SDL_INIT_VIDEO); });
}

// Overwrites both members without freeing them, so CloseSurface must come between two attempts.
// When only the context fails, the window stays in place for the caller to see and close.
bool SdlContextBackend::OpenSurface(const WindowSettings& settings, int samples) {
    RequestGles3(samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= _offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.resizable && !_offscreen) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen && !_offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!_window) return false;
    _context = SDL_GL_CreateContext(_window);
    if (_context) KeepLoadedLibrariesForLeakCheck();
    return _context != nullptr;
}

// GL_SAMPLES describes the bound framebuffer, so the window's own, number 0, is bound first. A
// reported count of 0 or 1 is no multisampling; from 2 up, a test of actual drawing decides.
bool SdlContextBackend::SurfaceMultisamples() {
    if (SDL_GL_MakeCurrent(_window, _context) != 0) return false;
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples >= 2 && MultisampleScreen::DrawsMultisampled(0);
}

// The context goes before the window it was made for. Clearing both members lets this run again,
// as it does when the destructor follows a failed attempt.
void SdlContextBackend::CloseSurface() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
}

// The surface must be gone before the count is given back, since that may shut video down.
SdlContextBackend::~SdlContextBackend() {
    CloseSurface();
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Refusals are appended after the driver name, as in "window (SDL x11; 4x surface refused: ...)".
std::string SdlContextBackend::Describe() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string notes;
    if (!_eglRefused.empty()) notes += "; GLX, EGL refused: " + _eglRefused;
    if (!_samplesRefused.empty()) notes += "; " + _samplesRefused;
    return fmt::format("{} (SDL {}{})", _offscreen ? "offscreen" : "window", driver ? driver : "?",
                       notes);
}

// Measured in pixels, which can exceed the window's size in the settings because the window allows
// high-DPI drawing.
Vec2i SdlContextBackend::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

// The test avoids a needless switch, which can cost a flush.
void SdlContextBackend::MakeCurrent() {
    if (!IsCurrent()) SDL_GL_MakeCurrent(_window, _context);
}

bool SdlContextBackend::IsCurrent() const {
    return SDL_GL_GetCurrentContext() == _context;
}

void SdlContextBackend::Swap() {
    SDL_GL_SwapWindow(_window);
}

Result<void> SdlContextBackend::SetFullscreen(bool fullscreen) {
    if (_offscreen) return Result<void>::Fail("an offscreen context has no fullscreen mode");
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return Result<void>::Fail(fmt::format("cannot switch the window {} fullscreen: {}",
                                              fullscreen ? "to" : "out of", SDL_GetError()));
    return {};
}

// The swap interval belongs to the current context, so this one is made current first and stays
// so.
Result<void> SdlContextBackend::SetVsync(bool on) {
    MakeCurrent();
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
        return Result<void>::Fail(
            fmt::format("cannot turn vsync {}: {}", on ? "on" : "off", SDL_GetError()));
    return {};
}

}  // namespace engine
