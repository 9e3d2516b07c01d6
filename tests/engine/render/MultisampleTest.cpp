#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Meshes.h"
#include "engine/render/MultisampleScreen.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"

namespace engine {
namespace {

constexpr int kSize = 64;

// A slanted red square in front of a bigger green one, drawn straight onto the context's screen.
// `nearRed` swaps which colour is near, so one of the two frames draws the far square last
// whatever the renderer's order: only a depth buffer keeps the near one in front.
void RenderSquares(Renderer& renderer, bool nearRed) {
    auto square = meshes::Box({1, 1, 0.1f});
    EXPECT_TRUE(square.Ok());
    Material red(ShaderKind::Unlit), green(ShaderKind::Unlit);
    red.SetMainColor({1, 0, 0, 1});
    green.SetMainColor({0, 1, 0, 1});
    DrawList list;
    list.camera.backgroundColor = Color::Black();
    list.camera.position = {0, 0, -3};
    list.camera.rotation = LookRotation(Vec3(0, 0, 1));
    DrawItem item;
    item.mesh = square.Value().get();
    item.material = nearRed ? &red : &green;
    item.world = TRS({0, 0, 0}, AngleAxis(25, {0, 0, 1}), {1, 1, 1});
    list.items.push_back(item);
    item.material = nearRed ? &green : &red;
    item.world = TRS({1, 0, 1}, kIdentity, {2, 2, 1});
    list.items.push_back(item);
    EXPECT_TRUE(renderer.Render(list).Ok());
}

// The squares as read back.
Image DrawSquares(Renderer& renderer, bool nearRed) {
    RenderSquares(renderer, nearRed);
    auto pixels = renderer.ReadPixels(nullptr);
    EXPECT_TRUE(pixels.Ok()) << (pixels.Ok() ? "" : pixels.ErrorMessage());
    return pixels.Ok() ? std::move(pixels).Value() : Image(kSize, kSize);
}

// Pixels that are neither pure background nor a pure square colour: edges partly covered.
int BlendedPixels(const Image& image) {
    int blended = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgba8 p = image.Pixel(x, y);
            const bool pure = (p.r == 0 || p.r == 255) && (p.g == 0 || p.g == 255) && p.b == 0;
            blended += pure ? 0 : 1;
        }
    return blended;
}

TEST(Multisample, EdgesBlendOnlyWithSamplesOnEveryOffscreenBackend) {
    for (OffscreenBackend backend : {OffscreenBackend::Sdl, OffscreenBackend::EglSurfaceless})
        for (int samples : {0, 4}) {
            SCOPED_TRACE(testing::Message()
                         << "samples " << samples << ", backend " << static_cast<int>(backend));
            auto context = GraphicsContext::CreateOffscreen(kSize, kSize, backend, samples);
            ASSERT_TRUE(context.Ok()) << context.ErrorMessage();
            EXPECT_EQ(context.Value()->Samples(), samples) << context.Value()->Describe();
            auto renderer = Renderer::Create(*context.Value());
            ASSERT_TRUE(renderer.Ok()) << renderer.ErrorMessage();
            for (bool nearRed : {true, false}) {
                const Image image = DrawSquares(*renderer.Value(), nearRed);
                // The near square's centre, left of the far one's: depth holds with samples too.
                const Rgba8 centre = image.Pixel(kSize / 2 - 4, kSize / 2);
                EXPECT_EQ(centre.r, nearRed ? 255 : 0);
                EXPECT_EQ(centre.g, nearRed ? 0 : 255);
                // The far square shows right of the near one; the corner is background.
                const Rgba8 side = image.Pixel(52, kSize / 2);
                EXPECT_EQ(side.r, nearRed ? 0 : 255);
                EXPECT_EQ(image.Pixel(1, 1).r + image.Pixel(1, 1).g, 0);
                if (samples == 0)
                    EXPECT_EQ(BlendedPixels(image), 0);
                else  // the near square's slanted edges are partly covered along their length
                    EXPECT_GT(BlendedPixels(image), 20);
            }
            renderer.Value().reset();
        }
}

// Nothing looks at an offscreen surface but a read: frames are swapped without resolving their
// samples (which waits for them to be drawn), and a read after several swaps shows the last.
TEST(Multisample, AnOffscreenScreenIsResolvedWhenReadNotAtEachSwap) {
    for (OffscreenBackend backend : {OffscreenBackend::Sdl, OffscreenBackend::EglSurfaceless}) {
        SCOPED_TRACE(testing::Message() << "backend " << static_cast<int>(backend));
        auto context = GraphicsContext::CreateOffscreen(kSize, kSize, backend, 4);
        ASSERT_TRUE(context.Ok()) << context.ErrorMessage();
        GraphicsContext& screen = *context.Value();
        ASSERT_EQ(screen.Samples(), 4) << screen.Describe();
        EXPECT_FALSE(screen.ResolvesAtSwap());
        EXPECT_NE(screen.Describe().find(" when read"), std::string::npos) << screen.Describe();
        auto renderer = Renderer::Create(screen);
        ASSERT_TRUE(renderer.Ok()) << renderer.ErrorMessage();
        for (bool nearRed : {true, false, true, false}) {
            RenderSquares(*renderer.Value(), nearRed);
            screen.Swap();
        }
        auto pixels = renderer.Value()->ReadPixels(nullptr);
        ASSERT_TRUE(pixels.Ok()) << pixels.ErrorMessage();
        const Rgba8 centre = pixels.Value().Pixel(kSize / 2 - 4, kSize / 2);
        EXPECT_EQ(centre.r, 0);  // the last frame's green square is near
        EXPECT_EQ(centre.g, 255);
        EXPECT_GT(BlendedPixels(pixels.Value()), 20);
        renderer.Value().reset();
    }
}

// Two known colours meeting along slanted edges: a triangle over a cleared framebuffer.
constexpr std::array<uint8_t, 3> kBackground = {40, 80, 200}, kTriangle = {250, 20, 101};

void DrawEdge(ShaderProgram& program, uint32_t framebuffer, int side) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, side, side);
    glClearColor(kBackground[0] / 255.0f, kBackground[1] / 255.0f, kBackground[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program.Name());
    glUniform4f(program.Location("u_color"), kTriangle[0] / 255.0f, kTriangle[1] / 255.0f,
                kTriangle[2] / 255.0f, 1);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(0);
}

std::vector<uint8_t> ReadPixels(uint32_t framebuffer, int side) {
    std::vector<uint8_t> pixels(static_cast<size_t>(side * side * 4));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Whether `pixel` is k of 4 samples of the triangle and the rest background, for some k, within
// one step of rounding per channel.
bool IsAMixOfQuarters(const uint8_t* pixel, int* covered) {
    for (int k = 0; k <= 4; ++k) {
        bool all = true;
        for (int c = 0; c < 3; ++c) {
            const double mixed = (k * kTriangle[c] + (4 - k) * kBackground[c]) / 4.0;
            all = all && std::abs(pixel[c] - mixed) <= 1.0;
        }
        if (all) {
            *covered = k;
            return true;
        }
    }
    return false;
}

TEST(Multisample, TheResolveDrawAveragesAsTheBlitDoesAndLeavesTheStateAsFound) {
    constexpr int kSide = 32;
    auto context = GraphicsContext::CreateOffscreen(kSide, kSide, OffscreenBackend::Auto, 0);
    ASSERT_TRUE(context.Ok()) << context.ErrorMessage();
    auto program = ShaderProgram::Build(
        "Edge",
        "#version 300 es\n"
        "void main() {\n"
        "    vec2 p[3] = vec2[](vec2(-0.9, -0.7), vec2(0.8, -0.2), vec2(-0.2, 0.9));\n"
        "    gl_Position = vec4(p[gl_VertexID], 0.0, 1.0);\n"
        "}\n",
        "#version 300 es\nprecision mediump float;\nuniform vec4 u_color;\nout vec4 o_color;\n"
        "void main() { o_color = u_color; }\n");
    ASSERT_TRUE(program.Ok()) << program.ErrorMessage();
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);

    std::vector<uint8_t> resolved[2];
    for (MultisampleResolve how : {MultisampleResolve::Blit, MultisampleResolve::Draw}) {
        auto screen = MultisampleScreen::Create(4, {kSide, kSide}, how);
        ASSERT_TRUE(screen.Ok()) << screen.ErrorMessage();
        ASSERT_EQ(screen.Value()->Samples(), 4);
        // Where the context has ES 3.1, the draw is what was asked for and what runs.
        const bool drawn = how == MultisampleResolve::Draw && epoxy_gl_version() >= 31;
        EXPECT_EQ(screen.Value()->Resolve(), drawn ? how : MultisampleResolve::Blit)
            << screen.Value()->DescribeResolve();
        DrawEdge(*program.Value(), screen.Value()->Framebuffer(), kSide);
        auto target = RenderTarget::Create(kSide, kSide, 0);
        ASSERT_TRUE(target.Ok());
        auto framebuffer = target.Value()->Framebuffer(*context.Value());
        ASSERT_TRUE(framebuffer.Ok()) << framebuffer.ErrorMessage();

        // The renderer's state on either side of the resolve must be the same.
        glEnable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glViewport(3, 4, 5, 6);
        glUseProgram(program.Value()->Name());
        ASSERT_TRUE(screen.Value()->ResolveInto(framebuffer.Value()).Ok());
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        GLint viewport[4] = {}, current = 0, array = 0;
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &array);
        EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{3, 4, 5, 6}));
        EXPECT_EQ(static_cast<GLuint>(current), program.Value()->Name());
        EXPECT_EQ(static_cast<GLuint>(array), vertexArray);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(0);

        resolved[how == MultisampleResolve::Draw ? 1 : 0] = ReadPixels(framebuffer.Value(), kSide);
    }
    // Every pixel is k quarters triangle, the rest background; the draw matches the blit within
    // one per channel; the edges really are partly covered, at every share.
    std::array<int, 5> shares{};
    for (size_t i = 0; i < resolved[0].size(); i += 4) {
        SCOPED_TRACE(testing::Message() << "pixel " << i / 4 % kSide << "," << i / 4 / kSide);
        for (size_t c = 0; c < 4; ++c)
            ASSERT_LE(std::abs(resolved[0][i + c] - resolved[1][i + c]), 1);
        int covered = -1;
        ASSERT_TRUE(IsAMixOfQuarters(&resolved[1][i], &covered))
            << int(resolved[1][i]) << " " << int(resolved[1][i + 1]) << " "
            << int(resolved[1][i + 2]);
        ++shares[static_cast<size_t>(covered)];
    }
    for (int k = 1; k <= 3; ++k) EXPECT_GT(shares[static_cast<size_t>(k)], 4) << k << " of 4";
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);
}

TEST(Multisample, ZeroSamplesIsOffAndSaysSo) {
    auto context = GraphicsContext::CreateOffscreen(16, 16, OffscreenBackend::Auto, 0);
    ASSERT_TRUE(context.Ok());
    EXPECT_EQ(context.Value()->AntiAliasing(), "off");
    auto on = GraphicsContext::CreateOffscreen(16, 16, OffscreenBackend::Auto, 4);
    ASSERT_TRUE(on.Ok());
    EXPECT_NE(on.Value()->Describe().find("4x multisampled framebuffer"), std::string::npos)
        << on.Value()->Describe();
    // Which resolve runs is told, and why when it is the blit.
    const std::string resolve = epoxy_gl_version() >= 31 ? "by a draw" : "by a blit (";
    EXPECT_NE(on.Value()->Describe().find(resolve), std::string::npos) << on.Value()->Describe();
}

}  // namespace
}  // namespace engine
