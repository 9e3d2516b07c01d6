/*
 * Runs GL ES 3 without a window, drawing into a framebuffer object that stands for the screen.
 * Both static entry points go through SurfacelessDisplay, which finds and initialises the shared
 * EGL display; InitializeDisplay stops there, while Create goes on to pick a config, make a
 * context current and attach the buffers. The backend owns its context but not the display, so its
 * destructor releases the first and leaves the second up.
 */
#include "engine/render/EglContextBackend.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/render/DriverPin.h"
#include "engine/render/GlesRequirement.h"

namespace engine {

namespace {

constexpr const char* kWhat = "offscreen context (EGL surfaceless)";

// epoxy aborts the process when it cannot load libEGL, so look before the first EGL call.
bool EglLibraryPresent() {
    void* lib = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return false;
    dlclose(lib);
    return true;
}

// eglGetError also resets the thread's error, so this has to be called once, straight after the
// call that failed.
std::string EglErrorText() {
    return fmt::format("EGL error 0x{:04x}", eglGetError());
}

// The display is shared by every surfaceless context of the process; it is never terminated,
// since that would pull the other contexts' resources away.
Result<EGLDisplay> SurfacelessDisplay() {
    if (!EglLibraryPresent())
        return Error{fmt::format("cannot create an {}: libEGL.so.1 is not installed", kWhat)};
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        return Error{fmt::format("cannot create an {}: EGL offers no surfaceless platform", kWhat)};
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        return Error{fmt::format("cannot create an {}: no display ({})", kWhat, EglErrorText())};
    // Comes after eglInitialize, which has loaded the driver by then; sooner, its libraries might
    // not be among those pinned.
    KeepLoadedLibrariesForLeakCheck();
    return display;
}

}  // namespace

Result<std::string> EglContextBackend::InitializeDisplay() {
    auto display = SurfacelessDisplay();
    if (!display) return Result<std::string>::Fail(display.ErrorMessage());
    // Looked up by hand: epoxy checks extensions against the current display, and on this
    // thread there is none.
    using DriverName = const char* (*)(EGLDisplay);
    auto driverName =
        epoxy_has_egl_extension(display.Value(), "EGL_MESA_query_driver")
            ? reinterpret_cast<DriverName>(eglGetProcAddress("eglGetDisplayDriverName"))
            : nullptr;
    // A missing name is not a failure: the display is up all the same.
    const char* name = driverName ? driverName(display.Value()) : nullptr;
    return std::string(name ? name : "");
}

Result<std::unique_ptr<ContextBackend>> EglContextBackend::Create(int width, int height) {
    using R = Result<std::unique_ptr<ContextBackend>>;
    auto madeDisplay = SurfacelessDisplay();
    if (!madeDisplay) return R::Fail(madeDisplay.ErrorMessage());
    EGLDisplay display = madeDisplay.Value();
    std::unique_ptr<EglContextBackend> backend(new EglContextBackend());
    backend->_width = width;
    backend->_height = height;
    backend->_display = display;

    // The surface type of 0 matters: left out, EGL would ask for configs that can draw to windows,
    // which this context does not need.
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                             EGL_NONE};
    EGLConfig configs[128];
    // Stays 0 if eglChooseConfig fails, so the loop is skipped and the error says that there is no
    // config among 0.
    EGLint count = 0;
    eglChooseConfig(display, wanted, configs, 128, &count);
    // Mesa lists 10-bit configs first; the engine reads back 8-bit pixels.
    EGLConfig chosen = nullptr;
    // Takes the first config with 8 bits of both red and alpha: one with 10 and 2 is passed over,
    // and so is one with 8 and 0.
    for (EGLint i = 0; i < count && !chosen; ++i) {
        EGLint red = 0, alpha = 0;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &red);
        eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &alpha);
        if (red == 8 && alpha == 8) chosen = configs[i];
    }
    if (!chosen)
        return R::Fail(fmt::format("cannot create an {}: no 8-bit RGBA OpenGL ES 3 config among {}",
                                   kWhat, count));
    // The bound API is kept per thread and decides what kind of context eglCreateContext makes.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return R::Fail(fmt::format("cannot create an {}: {}", kWhat, EglErrorText()));
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return R::Fail(fmt::format("cannot create an {}: {}", kWhat, EglErrorText()));
    // Stored before the steps that can still fail, so that on an early return the backend's
    // destructor destroys the context.
    backend->_context = context;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GL_MakeCurrent(nullptr, nullptr);
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return R::Fail(fmt::format("cannot make the {} current: {}", kWhat, EglErrorText()));
    if (auto gles = RequireGles3(kWhat); !gles) return R::Fail(gles.ErrorMessage());
    if (auto fb = backend->CreateFramebuffer(); !fb) return R::Fail(fb.ErrorMessage());
    return std::unique_ptr<ContextBackend>(std::move(backend));
}

// Needs the context current and leaves the new framebuffer bound. The names go straight into the
// members, so after a failure the destructor still deletes them.
Result<void> EglContextBackend::CreateFramebuffer() {
    glGenRenderbuffers(1, &_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
    glGenRenderbuffers(1, &_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _width, _height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              _depthBuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        return Result<void>::Fail(
            fmt::format("cannot make the {}'s {}x{} framebuffer (status 0x{:x})", kWhat, _width,
                        _height, status));
    return {};
}

// The GL names belong to this context, so it must be current to delete them. It is then released,
// since EGL puts off destroying a context that is still current. No context is current on this
// thread afterwards.
EglContextBackend::~EglContextBackend() {
    if (!_context) return;
    MakeCurrent();
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
    if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
}

void EglContextBackend::MakeCurrent() {
    if (IsCurrent()) return;
    // SDL remembers which of its contexts is current; let go through SDL so that it knows.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GL_MakeCurrent(nullptr, nullptr);
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
}

bool EglContextBackend::IsCurrent() const {
    return eglGetCurrentContext() == _context;
}

// There is no back buffer to present, so this just sends the queued commands to the driver, and
// the picture stays in the framebuffer.
void EglContextBackend::Swap() {
    glFlush();
}

Result<void> EglContextBackend::SetFullscreen(bool) {
    return Result<void>::Fail("an offscreen context has no fullscreen mode");
}

// Turning it off succeeds, as that is already how the context runs.
Result<void> EglContextBackend::SetVsync(bool on) {
    if (on) return Result<void>::Fail("an offscreen context has no display to sync with");
    return {};
}

}  // namespace engine
