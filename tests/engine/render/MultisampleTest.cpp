#include <gtest/gtest.h>

#include <memory>

#include "engine/math/Math.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Meshes.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr int kSize = 64;

// A slanted red square in front of a bigger green one, drawn straight onto the context's screen
// and read back. `nearRed` swaps which colour is near, so one of the two frames draws the far
// square last whatever the renderer's order: only a depth buffer keeps the near one in front.
Image DrawSquares(Renderer& renderer, bool nearRed) {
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

TEST(Multisample, ZeroSamplesIsOffAndSaysSo) {
    auto context = GraphicsContext::CreateOffscreen(16, 16, OffscreenBackend::Auto, 0);
    ASSERT_TRUE(context.Ok());
    EXPECT_EQ(context.Value()->AntiAliasing(), "off");
    auto on = GraphicsContext::CreateOffscreen(16, 16, OffscreenBackend::Auto, 4);
    ASSERT_TRUE(on.Ok());
    EXPECT_NE(on.Value()->Describe().find("4x multisampled framebuffer"), std::string::npos)
        << on.Value()->Describe();
}

}  // namespace
}  // namespace engine
