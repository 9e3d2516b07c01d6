/*
 * Lets a test build a scene, draw it to a 128 x 128 target and ask what colour landed at a world
 * position. Meshes and materials are kept first, then draw items point at them, the camera is
 * aimed, and the picture is rendered and probed. These steps share one draw list, which carries
 * over from one render to the next, so a test that loops over cases has to clear or overwrite what
 * it changes.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace engine::testing {

// An offscreen context and renderer, and a little scene kit that owns what the draw list
// borrows. Pictures are rendered into a render target and read back.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 128;

    void SetUp() override {
        auto madeContext = GraphicsContext::CreateOffscreen(kSize, kSize);
        ASSERT_TRUE(madeContext.Ok()) << madeContext.ErrorMessage();
        context = std::move(madeContext).Value();
        auto madeRenderer = Renderer::Create(*context);
        ASSERT_TRUE(madeRenderer.Ok()) << madeRenderer.ErrorMessage();
        renderer = std::move(madeRenderer).Value();
        auto madeTarget = RenderTarget::Create(kSize, kSize);
        ASSERT_TRUE(madeTarget.Ok());
        target = std::move(madeTarget).Value();
        list.camera.target = target.get();
        list.camera.backgroundColor = Color::Black();
    }

    // Runs even when SetUp stopped at a failed assertion, so the renderer may still be null here.
    // Warnings left untaken fail the test; a test that expects some must take them itself.
    void TearDown() override {
        for (const std::string& warning :
             renderer ? renderer->TakeWarnings() : std::vector<std::string>{})
            ADD_FAILURE() << "renderer warning: " << warning;
        ownedMeshes.clear();
        ownedMaterials.clear();
        // The renderer was created on the context, so the context goes last.
        target.reset();
        renderer.reset();
        context.reset();
    }

    Mesh* Keep(meshes::MeshResult made) {
        EXPECT_TRUE(made.Ok()) << (made.Ok() ? "" : made.ErrorMessage());
        ownedMeshes.push_back(std::move(made).Value());
        return ownedMeshes.back().get();
    }
    Material* NewMaterial(ShaderKind shader, const Color& color) {
        ownedMaterials.push_back(std::make_unique<Material>(shader));
        ownedMaterials.back()->SetMainColor(color);
        return ownedMaterials.back().get();
    }
    // The reference points into a vector that the next Add may reallocate, so set tint or bones on
    // it at once.
    DrawItem& Add(Mesh* mesh, Material* material, const Vec3& position,
                  const Vec3& scale = vec3::One, uint32_t layer = 0) {
        DrawItem item;
        item.mesh = mesh;
        item.material = material;
        item.world = TRS(position, kIdentity, scale);
        item.layer = layer;
        list.items.push_back(item);
        return list.items.back();
    }
    void LookAt(const Vec3& from, const Vec3& at) {
        list.camera.position = from;
        list.camera.rotation = LookRotation(at - from);
    }

    // Counters restart here, so Stats() afterwards describes this picture alone.
    Image Render() {
        renderer->ResetStats();
        auto drawn = renderer->Render(list);
        EXPECT_TRUE(drawn.Ok()) << (drawn.Ok() ? "" : drawn.ErrorMessage());
        auto pixels = renderer->ReadPixels(target.get());
        EXPECT_TRUE(pixels.Ok());
        return pixels.Ok() ? std::move(pixels).Value() : Image(kSize, kSize);
    }
    // The rendered pixel where a world point lands.
    Rgba8 At(const Image& image, const Vec3& world) const {
        // Works on a copy, so the list's camera keeps its own target size.
        RenderCamera camera = list.camera;
        camera.targetSize = {image.width, image.height};
        const Vec3 screen = camera.WorldToScreenPoint(world);
        // A point off screen reads the nearest edge pixel: x 130 becomes column 127.
        const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
        const int y = std::clamp(static_cast<int>(screen.y), 0, image.height - 1);
        return image.Pixel(x, y);
    }
    // Runs from 0 to 765; alpha is left out.
    static int Brightness(Rgba8 p) { return p.r + p.g + p.b; }

    DrawList list;
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;
    std::vector<std::unique_ptr<Mesh>> ownedMeshes;
    std::vector<std::unique_ptr<Material>> ownedMaterials;
};

}  // namespace engine::testing
