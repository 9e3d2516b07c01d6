/*
 * Creates real contexts through SDL and EGL and checks their size, which one is current, and what
 * a refusal says. One test compares the driver warm-up's verdict with the renderer name a live
 * context reports. The two window tests steer SDL through environment variables, which belong to
 * the whole process: each keeps the old values, changes them, tries to open a window, and puts
 * them back before it checks the messages.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DriverWarmUp.h"
#include "engine/render/GraphicsContext.h"

namespace engine {
namespace {

TEST(GraphicsContext, EveryOffscreenBackendGivesGles3OfTheAskedSize) {
    for (OffscreenBackend backend :
         {OffscreenBackend::Auto, OffscreenBackend::Sdl, OffscreenBackend::EglSurfaceless}) {
        auto context = GraphicsContext::CreateOffscreen(64, 48, backend);
        ASSERT_TRUE(context.Ok()) << context.ErrorMessage();
        EXPECT_TRUE(context.Value()->IsOffscreen());
        EXPECT_EQ(context.Value()->DrawableSize(), Vec2i(64, 48)) << context.Value()->Describe();
        EXPECT_TRUE(context.Value()->IsCurrent());
        // An offscreen context has no window to enlarge, so the request must come back as an
        // error.
        EXPECT_FALSE(context.Value()->SetFullscreen(true).Ok());
    }
}

// The warm-up's word on the driver decides whether a window tries a multisampled surface: it
// must agree with what a context of that driver says it is.
TEST(DriverWarmUp, TellsASoftwareDriverAsTheContextNamesIt) {
    auto warmUp = DriverWarmUp::Start();
    ASSERT_NE(warmUp, nullptr);
    // Nothing here waits for the warm-up: Done must hold right after this answer, so asking has to
    // see the work through.
    const bool software = warmUp->SoftwareDriver();
    EXPECT_TRUE(warmUp->Done());
    auto context = GraphicsContext::CreateOffscreen(16, 16, OffscreenBackend::EglSurfaceless);
    ASSERT_TRUE(context.Ok()) << context.ErrorMessage();
    // glGetString answers for the current context only, so the warm-up is compared with the
    // context just created.
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // llvmpipe and softpipe are Mesa's software rasterisers; they draw on the CPU.
    const bool named = renderer.find("llvmpipe") != std::string::npos ||
                       renderer.find("softpipe") != std::string::npos;
    EXPECT_EQ(software, named) << renderer;
}

TEST(GraphicsContext, SwitchesBetweenContextsOfBothKinds) {
    auto sdl = GraphicsContext::CreateOffscreen(16, 16, OffscreenBackend::Sdl);
    auto egl = GraphicsContext::CreateOffscreen(16, 16, OffscreenBackend::EglSurfaceless);
    ASSERT_TRUE(sdl.Ok() && egl.Ok());
    // Creation leaves the new context current, so EGL holds the thread here. The switch to SDL and
    // the one back each have to take it from the other kind.
    sdl.Value()->MakeCurrent();
    EXPECT_TRUE(sdl.Value()->IsCurrent());
    EXPECT_FALSE(egl.Value()->IsCurrent());
    egl.Value()->MakeCurrent();
    EXPECT_TRUE(egl.Value()->IsCurrent());
    EXPECT_FALSE(sdl.Value()->IsCurrent());
}

TEST(GraphicsContext, RefusalsSayWhy) {
    auto tiny = GraphicsContext::CreateOffscreen(0, 10);
    ASSERT_FALSE(tiny.Ok());
    // The text is width by height, 0 by 10, not a hexadecimal number.
    EXPECT_NE(tiny.ErrorMessage().find("size 0x10"), std::string::npos) << tiny.ErrorMessage();

    // No display at all: a window cannot open, and the message says so.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Copied at once, because setenv may change the storage getenv points into. After that the
    // pointer only tells whether the variable was set.
    const std::string saved = driver ? driver : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    unsetenv("DISPLAY");
    auto window = GraphicsContext::OpenWindow();
    if (driver)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    // DISPLAY was only removed, so if it was unset before there is nothing to undo.
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    ASSERT_FALSE(window.Ok());
    EXPECT_NE(window.ErrorMessage().find("cannot open a window"), std::string::npos)
        << window.ErrorMessage();
}

// Without a display SDL offers its offscreen driver for windows: a window start refuses it
// (the game would run unseen) unless SDL_VIDEODRIVER names it, as the tests' environment does.
TEST(GraphicsContext, AWindowWithoutADisplayIsRefusedUnlessTheDriverIsNamed) {
    // An optional keeps an unset variable apart from one set to an empty text, so put can restore
    // either state exactly.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto put = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    std::optional<std::string> kept[3];
    for (int i = 0; i < 3; ++i) kept[i] = saved(names[i]);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");

    unsetenv("SDL_VIDEODRIVER");
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Holds the driver's name, or SDL's error if video did not start. Anything but "offscreen"
    // skips the test, after the environment is restored.
    const std::string fallback = up ? SDL_GetCurrentVideoDriver() : SDL_GetError();
    if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (fallback != "offscreen") {
        for (int i = 0; i < 3; ++i) put(names[i], kept[i]);
        GTEST_SKIP() << "without a display SDL offers " << fallback << ", not its offscreen driver";
    }
    struct Case {
        std::optional<std::string> named;
        bool opens;
    };
    // The unset case must stay first: the message checks at the end read outcomes[0].
    const Case cases[] = {{std::nullopt, false}, {std::string("offscreen"), true}};
    std::vector<std::string> outcomes;
    for (const Case& c : cases) {
        put("SDL_VIDEODRIVER", c.named);
        auto window =
            GraphicsContext::OpenWindow({.title = "no display", .width = 32, .height = 32});
        // Preparing a window goes by the same rule as opening one, so both are tried under the
        // same environment.
        auto held = GraphicsContext::PrepareWindow();
        outcomes.push_back(window.Ok() ? "" : window.ErrorMessage());
        EXPECT_EQ(held.Ok(), c.opens) << c.named.value_or("(unset)");
        EXPECT_EQ(window.Ok(), c.opens) << c.named.value_or("(unset)") << ": " << outcomes.back();
    }
    for (int i = 0; i < 3; ++i) put(names[i], kept[i]);
    EXPECT_NE(outcomes[0].find("no display"), std::string::npos) << outcomes[0];
    EXPECT_NE(outcomes[0].find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << outcomes[0];
}

}  // namespace
}  // namespace engine
