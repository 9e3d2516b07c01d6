/*
 * Draws small scenes offscreen and checks single pixels, draw counts and warnings against values
 * worked out from the scene's geometry. Most tests follow one path: fill the draw list, aim the
 * camera, render, then probe the image at world positions chosen to tell a right picture from a
 * likely wrong one. Tests that loop over cases reuse one renderer and list, so each pass resets
 * the parts it fills. The suite names are aliases of the shared fixture, except for skinning,
 * which adds a mesh builder, and the error test, which sets up its own renderer.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RenderFixture.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/TempFolder.h"

namespace engine::testing {
namespace {

using Lighting = RenderFixture;

// The camera stands above, to the right and in front, so the three probed faces are the ones it
// sees.
TEST_F(Lighting, CubeFacesAreAsBrightAsTheyFaceTheLight) {
    Mesh* box = Keep(meshes::Box(vec3::One));
    Add(box, NewMaterial(ShaderKind::Standard, Color::White()), vec3::Zero);
    LookAt({3, 4, -5}, vec3::Zero);
    list.ambient = {0.1f, 0.1f, 0.1f, 1};
    list.light = DirectionalLight{};
    list.light->direction = glm::normalize(Vec3(-0.2f, -1, 0.6f));
    const Image image = Render();

    struct Face {
        Vec3 centre, normal;
    };
    const Face faces[] = {
        {{0, 0.5f, 0}, vec3::Up}, {{0, 0, -0.5f}, -vec3::Forward}, {{0.5f, 0, 0}, vec3::Right}};
    // Brighter where the face turns more towards the light, in that order.
    for (const Face& a : faces)
        for (const Face& b : faces) {
            // The light direction has length 1.18 before normalizing, so the top faces it by
            // 1/1.18 = 0.85, the front by 0.6/1.18 = 0.51 and the right side by 0.2/1.18 = 0.17.
            // The brightness gap of 30 below is out of 765.
            const float facingA = glm::dot(a.normal, -list.light->direction);
            const float facingB = glm::dot(b.normal, -list.light->direction);
            if (facingA > facingB) {
                EXPECT_GT(Brightness(At(image, a.centre)), Brightness(At(image, b.centre)) + 30)
                    << "face " << a.normal.x << a.normal.y << a.normal.z;
            }
        }
    EXPECT_EQ(At(image, {0, 3, 3}), (Rgba8{0, 0, 0, 255})) << "background stays clear";
}

TEST_F(Lighting, ShadowDarkensTheGroundOnTheFarSideOfTheCube) {
    Mesh* ground = Keep(meshes::Plane({10, 10}, 10, 10));
    Mesh* box = Keep(meshes::Box({1, 2, 1}));
    Material* white = NewMaterial(ShaderKind::Standard, Color::White());
    Add(ground, white, vec3::Zero);
    Add(box, white, {0, 1, 0});
    LookAt({0, 8, -6}, vec3::Zero);
    list.ambient = {0.2f, 0.2f, 0.2f, 1};
    DirectionalLight sun;
    sun.direction = glm::normalize(Vec3(1, -1, 0));  // shadow falls towards +x
    sun.shadowBounds = Bounds({0, 1, 0}, {12, 4, 12});
    const Vec3 behind{1.5f, 0, 0}, before{-1.5f, 0, 0};
    for (bool shadows : {true, false}) {
        sun.castShadows = shadows;
        list.light = sun;
        const Image image = Render();
        const int shaded = Brightness(At(image, behind)), lit = Brightness(At(image, before));
        if (shadows) {
            EXPECT_LT(shaded, lit / 2) << "in shadow " << shaded << ", lit " << lit;
        } else {
            // Both probes lie on the same flat ground, so without shadows the light reaches them
            // equally.
            EXPECT_NEAR(shaded, lit, 6);
        }
        // Ground and box are different meshes and cannot share a call, hence two in the shadow
        // pass.
        EXPECT_EQ(renderer->Stats().shadowDrawCalls, shadows ? 2 : 0);
    }
}

// At the game's scale (a shadow area of 18 x 14 x 18, a map of 1024): the lit ground keeps no
// shadow of its own at any sun height (acne), and a wall's shadow starts at its foot (the bias
// does not lift it off).
TEST_F(Lighting, LitGroundHasNoAcneAndAShadowTouchesItsCaster) {
    Mesh* ground = Keep(meshes::Plane({40, 40}, 1, 1));
    Mesh* wall = Keep(meshes::Box({2, 1, 0.2f}));
    Material* white = NewMaterial(ShaderKind::Standard, Color::White());
    Add(ground, white, vec3::Zero);
    Add(wall, white, {0, 0.5f, 0});
    LookAt({0, 4, 3}, {0.8f, 0, 0});  // from the shadow's side
    list.ambient = {0.2f, 0.2f, 0.2f, 1};
    for (float elevation : {60.0f, 35.0f, 20.0f, 12.0f}) {
        SCOPED_TRACE(::testing::Message() << "sun " << elevation << " degrees high");
        DirectionalLight sun;
        const float a = elevation * kDeg2Rad;
        // A lower sun means a flatter direction and a longer shadow, which still stays within x -1
        // to 1 because the light has no sideways part.
        sun.direction = glm::normalize(Vec3(0, -std::sin(a), std::cos(a)));  // shadow towards +z
        sun.shadowBounds = Bounds({0, 3, 0}, {18, 14, 18});
        sun.castShadows = false;
        list.light = sun;
        // The same view and sun without shadows serve as the baseline. Comparing pixel with pixel
        // cancels the dimming of the ground as the sun sinks, so one tolerance fits all four
        // heights.
        const Image bare = Render();
        sun.castShadows = true;
        // The list holds its own copy of the light, so a change to sun has to be assigned again.
        list.light = sun;
        const Image shaded = Render();
        // The lit ground beside the wall, where nothing can cast.
        int acne = 0;
        // The samples start at x 1.4, clear of the wall's end at 1, and reach both in front of the
        // wall and behind it. A pixel counts as acne when it is more than 6 darker than its
        // baseline.
        for (float x = 1.4f; x <= 3.0f; x += 0.2f)
            for (float z = -1.0f; z <= 1.6f; z += 0.2f)
                acne += Brightness(At(shaded, {x, 0, z})) < Brightness(At(bare, {x, 0, z})) - 6;
        EXPECT_EQ(acne, 0);
        // Just behind the wall's foot.
        const Vec3 foot{0, 0, 0.16f};
        // The wall's back face is at z 0.1, so this probe is only 0.06 behind it. At 60 degrees
        // the shadow ends near z 0.1 + 1/tan(60) = 0.68, and lower suns stretch it further, so the
        // probe should be dark at every height tested.
        EXPECT_LT(Brightness(At(shaded, foot)), Brightness(At(bare, foot)) * 3 / 4);
    }
}

using Projectors = RenderFixture;

// The projector hangs at y 5, looks down and covers one unit to each side, so a probe at x 3 lies
// outside. A far clip of 10 passes the floor at y 0, while 3 stops at y 2. The block's top is at y
// 1, which is where the block cases probe.
TEST_F(Projectors, MarkFallsInsideTheBoxOnlyAndSkipsIgnoredLayers) {
    constexpr uint32_t kIgnored = 8;
    struct Case {
        const char* name;
        bool withBlock;
        uint32_t blockLayer;
        float farClip;
        Vec3 probe;
        bool marked;
    };
    const Case cases[] = {
        {"floor under it", false, 0, 10, {0, 0, 0}, true},
        {"floor beside it", false, 0, 10, {3, 0, 0}, false},
        {"floor past the far clip", false, 0, 3, {0, 0, 0}, false},
        {"block on a lit layer", true, 0, 10, {0, 1, 0}, true},
        {"block on the ignored layer", true, kIgnored, 10, {0, 1, 0}, false},
    };
    for (const Case& c : cases) {
        // Only the draw list is emptied between cases; earlier meshes and materials stay owned
        // until teardown.
        list.items.clear();
        Mesh* floor = Keep(meshes::Plane({10, 10}, 4, 4));
        Add(floor, NewMaterial(ShaderKind::Unlit, Color::White()), vec3::Zero);
        if (c.withBlock)
            Add(Keep(meshes::Box({1, 2, 1})), NewMaterial(ShaderKind::Unlit, Color::White()),
                vec3::Zero, vec3::One, c.blockLayer);
        Material* mark = NewMaterial(ShaderKind::Projector, Color::Red());
        ProjectorItem projector;
        projector.position = {0, 5, 0};
        projector.rotation = Euler(90, 0, 0);  // straight down
        projector.orthographicSize = 1;
        projector.farClip = c.farClip;
        // One bit per layer: bit 8 leaves out the layer that the last case puts its block on.
        projector.ignoreLayers = 1u << kIgnored;
        projector.material = mark;
        list.projectors = {projector};
        LookAt({0, 6, -4}, vec3::Zero);
        const Image image = Render();
        const Rgba8 p = At(image, c.probe);
        // The floor and block are white, so green tells the two apart: the red mark removes it. A
        // pixel that is neither colour makes both flags false and fails whichever was expected.
        const bool red = p.r > 200 && p.g<40, white = p.r> 200 && p.g > 200;
        EXPECT_TRUE(c.marked ? red : white) << c.name << ": " << int(p.r) << "," << int(p.g);
    }
}

using Blending = RenderFixture;

// The fade and transparent cases expect the same mix: red 0.4 x 255 = 102 over blue 0.6 x 255 =
// 153. Opaque ignores the alpha and shows full red, and cutout drops the block so that only the
// blue behind it shows.
TEST_F(Blending, ModeSettingsDecideHowAHalfClearBlockMeetsWhatIsBehind) {
    struct Mode {
        const char* name;
        int src, dst, zWrite;
        const char* keyword;
        int queue;
        Rgba8 expected;
    };
    // A red block of alpha 0.4 in front of blue.
    const Mode modes[] = {
        {"opaque", 1, 0, 1, nullptr, -1, {255, 0, 0, 255}},
        {"cutout", 1, 0, 1, "_ALPHATEST_ON", 2450, {0, 0, 255, 255}},
        {"fade", 5, 10, 0, "_ALPHABLEND_ON", 3000, {102, 0, 153, 255}},
        {"transparent", 1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000, {102, 0, 153, 255}},
    };
    for (const Mode& mode : modes) {
        list.items.clear();
        Material* front = NewMaterial(ShaderKind::Standard, {1, 0, 0, 0.4f});
        front->SetInt("_SrcBlend", mode.src);
        front->SetInt("_DstBlend", mode.dst);
        front->SetInt("_ZWrite", mode.zWrite);
        if (mode.keyword) front->EnableKeyword(mode.keyword);
        front->SetRenderQueue(mode.queue);
        // The transparent block comes first in the list: the queues must still put it last.
        Add(Keep(meshes::Box(vec3::One)), front, {0, 0, 3});
        Add(Keep(meshes::Quad({20, 20})), NewMaterial(ShaderKind::Standard, Color::Blue()),
            {0, 0, 6});
        LookAt(vec3::Zero, vec3::Forward);
        // White ambient and no light make the lit shader show the plain material colour, so the
        // expected values need no shading term.
        list.ambient = Color::White();
        list.light.reset();
        const Rgba8 p = At(Render(), {0, 0, 3});
        // A tolerance of 3 leaves room for rounding in the blend.
        EXPECT_NEAR(p.r, mode.expected.r, 3) << mode.name;
        EXPECT_NEAR(p.g, mode.expected.g, 3) << mode.name;
        EXPECT_NEAR(p.b, mode.expected.b, 3) << mode.name;
    }
}

using Batching = RenderFixture;

// Blocks with the same mesh and material are drawn as one batch, so the colour pass costs one call
// per material. Shadows add a single call however many materials there are, since the blocks share
// a mesh: 4 materials give 4 + 1 = 5.
TEST_F(Batching, BlocksSharingMeshAndMaterialCostOneCallPerMaterial) {
    struct Case {
        int materials;
        bool shadows;
        int drawCalls;
    };
    const Case cases[] = {{1, false, 1}, {4, false, 4}, {1, true, 2}, {4, true, 5}};
    for (const Case& c : cases) {
        list.items.clear();
        Mesh* box = Keep(meshes::Box({0.4f, 0.4f, 0.4f}));
        std::vector<Material*> materials;
        for (int m = 0; m < c.materials; ++m)
            materials.push_back(NewMaterial(ShaderKind::Standard, Color::White()));
        // Ten columns and six rows, 0.5 apart, with boxes 0.4 wide, so neighbours do not touch.
        // Materials alternate from block to block, so batching has to gather items that are not
        // next to each other in the list.
        for (int i = 0; i < 60; ++i)
            Add(box, materials[i % c.materials], {(i % 10) * 0.5f - 2.25f, (i / 10) * 0.5f, 0});
        LookAt({0, 1.25f, -8}, {0, 1.25f, 0});
        list.light = DirectionalLight{};
        list.light->castShadows = c.shadows;
        list.light->shadowBounds = Bounds({0, 1, 0}, {8, 8, 8});
        const Image image = Render();
        EXPECT_EQ(renderer->Stats().itemsDrawn, 60);
        EXPECT_EQ(renderer->Stats().drawCalls, c.drawCalls)
            << c.materials << " materials, shadows " << c.shadows;
        // Each instance is drawn at its own place.
        EXPECT_GT(Brightness(At(image, list.items.front().world[3])), 60);
        // Column 3 of the world matrix is the item's position. The last block, i = 59, sits at x 9
        // x 0.5 - 2.25 = 2.25 and y 5 x 0.5 = 2.5, the corner opposite the first.
        EXPECT_GT(Brightness(At(image, list.items.back().world[3])), 60);
    }
}

// One call for two colours shows that the tint travels with each instance and does not split the
// batch. The material is white, so the tint arrives unchanged.
TEST_F(Batching, InstancesKeepTheirOwnTint) {
    Mesh* box = Keep(meshes::Box(vec3::One));
    Material* white = NewMaterial(ShaderKind::Unlit, Color::White());
    Add(box, white, {-1, 0, 0}).tint = Color::Red();
    Add(box, white, {1, 0, 0}).tint = Color::Green();
    LookAt({0, 0, -6}, vec3::Zero);
    const Image image = Render();
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    EXPECT_EQ(At(image, {-1, 0, -0.5f}), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(At(image, {1, 0, -0.5f}), (Rgba8{0, 255, 0, 255}));
}

using Culling = RenderFixture;

// Both reasons for skipping an item land in the same culled counter, hence 2. The black probe is
// where the front of the box on the masked layer would be.
TEST_F(Culling, CameraSkipsItemsOutOfViewOrOnMaskedLayers) {
    Mesh* box = Keep(meshes::Box(vec3::One));
    Material* white = NewMaterial(ShaderKind::Unlit, Color::White());
    Add(box, white, {0, 0, 0});
    Add(box, white, {0, 0, -20});              // behind the camera
    Add(box, white, {2, 0, 0}, vec3::One, 5);  // on a layer the camera leaves out
    LookAt({0, 0, -6}, vec3::Zero);
    list.camera.cullingMask = ~(1u << 5);
    const Image image = Render();
    EXPECT_EQ(renderer->Stats().itemsDrawn, 1);
    EXPECT_EQ(renderer->Stats().itemsCulled, 2);
    EXPECT_EQ(Brightness(At(image, {2, 0, -0.5f})), 0);
}

class Skinning : public RenderFixture {
protected:
    // Two boxes in one mesh, the second bound to bone 1.
    Mesh* TwoBoxFigure() {
        // Both boxes start in the same place, so until a pose moves bone 1 the figure looks like a
        // single box.
        auto part = meshes::Box({0.8f, 0.8f, 0.8f});
        EXPECT_TRUE(part.Ok());
        std::vector<Vertex> vertices = part.Value()->Vertices();
        std::vector<uint32_t> indices = part.Value()->Indices();
        const auto half = static_cast<uint32_t>(vertices.size());
        // The bound is the original count, because the vector grows inside the loop.
        for (uint32_t i = 0; i < half; ++i) {
            Vertex v = vertices[i];
            v.bone = 1;
            vertices.push_back(v);
        }
        const size_t count = indices.size();
        // The copied triangles must point at the copied vertices, so each index moves up by the
        // size of the first half: with 24 vertices, index 5 becomes 29. The count is taken
        // beforehand, or the loop would chase its own additions.
        for (size_t i = 0; i < count; ++i) indices.push_back(indices[i] + half);
        auto figure = std::make_unique<Mesh>("figure");
        EXPECT_TRUE(figure->SetGeometry(vertices, indices).Ok());
        ownedMeshes.push_back(std::move(figure));
        return ownedMeshes.back().get();
    }
};

TEST_F(Skinning, EachVertexFollowsItsBone) {
    // The item borrows this array, so it has to stay alive until Render returns. Bone 1 moves the
    // second box to x 1.6 to 2.4 while the first keeps -0.4 to 0.4, which leaves the probe at x 1
    // in the gap.
    const Mat4 bones[] = {Mat4(1), TRS({2, 0, 0}, kIdentity, vec3::One)};
    Add(TwoBoxFigure(), NewMaterial(ShaderKind::Unlit, Color::White()), vec3::Zero).bones = bones;
    LookAt({1, 0, -6}, {1, 0, 0});
    const Image image = Render();
    EXPECT_GT(Brightness(At(image, {0, 0, -0.4f})), 700);
    EXPECT_GT(Brightness(At(image, {2, 0, -0.4f})), 700);
    EXPECT_EQ(Brightness(At(image, {1, 0, -0.4f})), 0);
}

// Figures sharing a mesh and a material share draws, as many as their bones fit in one; each
// keeps its own pose (its second box lifted by its own bone), also in the shadow pass.
TEST_F(Skinning, FiguresSharingMeshAndMaterialShareDraws) {
    struct Case {
        size_t bonesEach;
        bool shadows;
        int drawCalls;
    };
    // Five figures of 2 bones need 10 in total and fit in one draw. At 20 bones each, three draws
    // mean two figures per draw: 2 + 2 + 1. Shadows add one more shared draw to the first case.
    const Case cases[] = {{2, false, 1}, {20, false, 3}, {2, true, 2}};
    constexpr int kFigures = 5;
    Mesh* figure = TwoBoxFigure();
    Material* white = NewMaterial(ShaderKind::Unlit, Color::White());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bonesEach << " bones, shadows " << c.shadows);
        list.items.clear();
        // The draw items borrow these poses, so they are declared outside the inner loop and
        // outlive the render.
        std::vector<std::vector<Mat4>> poses(kFigures, std::vector<Mat4>(c.bonesEach, Mat4(1)));
        for (int f = 0; f < kFigures; ++f) {
            // Neighbours get different lifts, 1 for even figures and 1.5 for odd ones, so a figure
            // drawn with the wrong bones shows up.
            poses[size_t(f)][1] = TRS({0, 1.0f + 0.5f * float(f % 2), 0}, kIdentity, vec3::One);
            Add(figure, white, {2.0f * float(f) - 4, -1, 0}).bones = poses[size_t(f)];
        }
        LookAt({0, 0, -10}, vec3::Zero);
        list.light = DirectionalLight{};
        list.light->castShadows = c.shadows;
        list.light->shadowBounds = Bounds({0, 0, 0}, {12, 8, 8});
        const Image image = Render();
        EXPECT_EQ(renderer->Stats().drawCalls, c.drawCalls);
        for (int f = 0; f < kFigures; ++f) {
            const float x = 2.0f * float(f) - 4;
            const bool lifted = f % 2 == 1;
            SCOPED_TRACE(f);
            EXPECT_GT(Brightness(At(image, {x, -1, -0.4f})), 700) << "its first box";
            EXPECT_GT(Brightness(At(image, {x, lifted ? 0.5f : 0.0f, -0.4f})), 700)
                << "its second box, where its own bone puts it";
            // This spot is empty in the figure's own pose but covered in its neighbour's. An odd
            // figure's second box spans y 0.1 to 0.9, so -0.1 is clear; an even one spans -0.4 to
            // 0.4, so 0.6 is clear.
            EXPECT_EQ(Brightness(At(image, {x, lifted ? -0.1f : 0.6f, -0.4f})), 0);
        }
    }
}

using WorldGeometry = RenderFixture;

TEST_F(WorldGeometry, LinesParticlesAndSpritesShowWhereTheyAre) {
    const Vec3 line[] = {{-2, 0, 0}, {2, 0, 0}};
    // With no speed, no gravity and constant size and colour, the one particle stays where it was
    // emitted and its pixel is predictable.
    ParticleSettings settings;
    settings.startSpeed = 0;
    settings.gravity = 0;
    settings.startSize = settings.endSize = 1;
    settings.startColor = settings.endColor = Color::Blue();
    ParticleBurst burst(settings);
    burst.SetPose({0, 1.2f, 0}, kIdentity);
    burst.Emit(1);
    Image pixels(2, 1);
    pixels.SetPixel(0, 0, {255, 0, 0, 255});
    pixels.SetPixel(1, 0, {0, 255, 0, 255});
    Texture texture(pixels, "two");
    // Point filtering keeps the two texels from blending, so the probes can ask for exact colours.
    texture.SetFilter(FilterMode::Point);
    // At this scale the 2 x 1 texture is two units wide: red from x -1 to 0 and green from 0 to 1.
    // The probes at -0.5 and 0.5 hit the texel centres, and a flip swaps them.
    auto sprite = Sprite::WholeTexture(texture, 1);

    struct Probe {
        Vec3 at;
        Rgba8 color;
    };
    for (bool flip : {false, true}) {
        list.Clear();
        LineItem ribbon;
        ribbon.points = line;
        ribbon.startWidth = ribbon.endWidth = 0.3f;
        ribbon.startColor = ribbon.endColor = Color::Green();
        list.lines.push_back(ribbon);
        list.particles.push_back({&burst, nullptr, 0});
        SpriteItem quad;
        quad.sprite = sprite.get();
        quad.world = TRS({0, -1.2f, 0}, kIdentity, vec3::One);
        quad.flipX = flip;
        list.sprites.push_back(quad);
        LookAt({0, 0, -6}, vec3::Zero);
        const Image image = Render();
        const Probe probes[] = {
            {{0, 0, 0}, {0, 255, 0, 255}},
            {{0, 1.2f, 0}, {0, 0, 255, 255}},
            {{-0.5f, -1.2f, 0}, flip ? Rgba8{0, 255, 0, 255} : Rgba8{255, 0, 0, 255}},
            {{0.5f, -1.2f, 0}, flip ? Rgba8{255, 0, 0, 255} : Rgba8{0, 255, 0, 255}}};
        for (const Probe& probe : probes)
            EXPECT_EQ(At(image, probe.at), probe.color)
                << "at " << probe.at.x << "," << probe.at.y << " flip " << flip;
    }
}

// Loading a texture needs only the size from the file's header, so the broken file loads without
// an error and its damage comes to light at the first draw.
TEST_F(WorldGeometry, FileTexturesDecodeWhenFirstDrawnAndABrokenOneShowsTheErrorColour) {
    enginetest::TempFolder folder;
    Image twoColours(2, 1);
    twoColours.SetPixel(0, 0, {255, 0, 0, 255});
    twoColours.SetPixel(1, 0, {0, 255, 0, 255});
    ASSERT_TRUE(WritePng(folder.path / "good.png", twoColours).Ok());
    {
        // The header survives, half the pixel data does not.
        Image noise(32, 32);
        // Varied pixels compress badly, which keeps the pixel data long enough for a cut at half
        // the bytes to fall inside it.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                noise.SetPixel(x, y, {uint8_t(x * 37 ^ y * 11), uint8_t(x * y), 255, 255});
        auto bytes = EncodePng(noise);
        ASSERT_TRUE(bytes.Ok());
        // The stream closes at the end of this block, so the bytes are on disk before the file is
        // loaded.
        std::ofstream out(folder.path / "broken.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size() / 2));
    }
    auto good = Texture::Load(folder.path / "good.png");
    auto broken = Texture::Load(folder.path / "broken.png");
    ASSERT_TRUE(good.Ok()) << good.ErrorMessage();
    ASSERT_TRUE(broken.Ok()) << broken.ErrorMessage();
    EXPECT_EQ(good.Value()->Width(), 2);
    EXPECT_EQ(broken.Value()->Height(), 32);
    EXPECT_FALSE(good.Value()->PixelsInMemory()) << "nothing is decoded before it is needed";
    good.Value()->SetFilter(FilterMode::Point);
    auto goodSprite = Sprite::WholeTexture(*good.Value(), 1);
    // 32 pixels at 32 to the unit make a one-unit square, centred on the probe at y 1.2.
    auto brokenSprite = Sprite::WholeTexture(*broken.Value(), 32);
    for (auto [sprite, y] : {std::pair{goodSprite.get(), -1.2f}, {brokenSprite.get(), 1.2f}}) {
        SpriteItem quad;
        quad.sprite = sprite;
        quad.world = TRS({0, y, 0}, kIdentity, vec3::One);
        list.sprites.push_back(quad);
    }
    LookAt({0, 0, -6}, vec3::Zero);
    const Image image = Render();
    EXPECT_EQ(At(image, {-0.5f, -1.2f, 0}), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(At(image, {0.5f, -1.2f, 0}), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(At(image, {0, 1.2f, 0}), (Rgba8{255, 0, 255, 255}));
    EXPECT_FALSE(good.Value()->PixelsInMemory()) << "on the GPU, the file keeps the pixels";
    // Pixels() has to read the file again here, so the temporary folder must still exist.
    EXPECT_EQ(good.Value()->Pixels().rgba, twoColours.rgba) << "and gives them again";
    // Taking the expected warning also empties the renderer's list, which teardown would otherwise
    // report as a failure.
    const auto warnings = renderer->TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("broken.png"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("error colour"), std::string::npos) << warnings[0];
}

using Readback = RenderFixture;

// The block sits off centre both ways, so an image read back upside down would put it in the wrong
// half.
TEST_F(Readback, RowZeroIsTheBottomAndScreenPointsMatchPixels) {
    Mesh* box = Keep(meshes::Box({0.5f, 0.5f, 0.5f}));
    Add(box, NewMaterial(ShaderKind::Unlit, Color::Red()), {-1.5f, 1.5f, 0});
    LookAt({0, 0, -6}, vec3::Zero);
    const Image image = Render();
    // The projection to screen points needs the size in pixels, which is set here because this
    // test does not go through At.
    list.camera.targetSize = {kSize, kSize};
    const Vec3 screen = list.camera.WorldToScreenPoint({-1.5f, 1.5f, -0.25f});
    ASSERT_LT(screen.x, kSize / 2);
    ASSERT_GT(screen.y, kSize / 2);  // the block is up and to the left
    EXPECT_EQ(image.Pixel(int(screen.x), int(screen.y)), (Rgba8{255, 0, 0, 255}));
    // The mirrored row must be background; red here would mean the rows are flipped.
    EXPECT_EQ(image.Pixel(int(screen.x), kSize - 1 - int(screen.y)), (Rgba8{0, 0, 0, 255}));
}

using Overlay = RenderFixture;

// The overlay is drawn over the finished picture and blends with it: half red over blue gives
// about 127.5 in each channel. Coordinates are target pixels counted from the bottom left.
TEST_F(Overlay, ScreenTrianglesLandOnTopWhereSaidAndInsideTheirClip) {
    Add(Keep(meshes::Quad({20, 20})), NewMaterial(ShaderKind::Unlit, Color::Blue()), {0, 0, 3});
    LookAt(vec3::Zero, vec3::Forward);
    Render();
    // A half-clear red square over the left half, clipped to its lower half.
    const OverlayVertex quad[] = {{{0, 0}, {0, 0}, {1, 0, 0, 0.5f}},
                                  {{0, 128}, {0, 1}, {1, 0, 0, 0.5f}},
                                  {{64, 128}, {1, 1}, {1, 0, 0, 0.5f}},
                                  {{64, 0}, {1, 0}, {1, 0, 0, 0.5f}}};
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    OverlayBatch batch;
    batch.indexCount = 6;
    batch.clipped = true;
    // The square covers x 0 to 64 and the clip keeps y 0 to 64. Pixel (10, 10) is in both, (10,
    // 100) is in the square but above the clip, and (100, 10) is in the clip but right of the
    // square.
    batch.clip = Rect(0, 0, 128, 64);
    ASSERT_TRUE(renderer->DrawOverlay(quad, indices, {&batch, 1}, target.get()).Ok());
    auto image = renderer->ReadPixels(target.get());
    ASSERT_TRUE(image.Ok());
    const Rgba8 mixed = image->Pixel(10, 10);
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 127, 3);
    EXPECT_EQ(image->Pixel(10, 100), (Rgba8{0, 0, 255, 255})) << "clipped away";
    EXPECT_EQ(image->Pixel(100, 10), (Rgba8{0, 0, 255, 255})) << "outside the square";

    // Only vertices 0 to 3 exist, so index 9 has to be refused, and the message names both the
    // value and its position in the array.
    const uint32_t bad[] = {0, 1, 9};
    batch.indexCount = 3;
    auto refused = renderer->DrawOverlay(quad, bad, {&batch, 1}, target.get());
    ASSERT_FALSE(refused.Ok());
    EXPECT_NE(refused.ErrorMessage().find("index 9 at 2"), std::string::npos);
}

// A bad item costs a warning and the rest of the render still succeeds, while a camera that cannot
// project makes the whole call fail.
TEST(RendererErrors, ABadTargetOrBlendIsReportedNotCrashed) {
    auto context = GraphicsContext::CreateOffscreen(32, 32);
    ASSERT_TRUE(context.Ok()) << context.ErrorMessage();
    auto renderer = Renderer::Create(*context.Value());
    ASSERT_TRUE(renderer.Ok()) << renderer.ErrorMessage();
    auto box = meshes::Box(vec3::One);
    Material odd(ShaderKind::Unlit, "odd");
    odd.SetInt("_SrcBlend", 42);
    DrawList list;
    list.camera.position = {0, 0, -5};
    DrawItem item;
    item.mesh = box.Value().get();
    item.material = &odd;
    list.items.push_back(item);
    // The list took a copy of the item above, so clearing the mesh here affects only the second
    // entry.
    item.mesh = nullptr;
    list.items.push_back(item);
    ASSERT_TRUE(renderer.Value()->Render(list).Ok());
    auto warnings = renderer.Value()->TakeWarnings();
    ASSERT_EQ(warnings.size(), 2u);
    // The missing mesh is reported first although its item comes second in the list, so the order
    // checked here is not list order.
    EXPECT_NE(warnings[0].find("without a mesh"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("material 'odd': blend factors 42/0"), std::string::npos)
        << warnings[1];
    ASSERT_TRUE(renderer.Value()->Render(list).Ok());
    EXPECT_TRUE(renderer.Value()->TakeWarnings().empty()) << "each problem is told once";
    // A near clip of 0 leaves no valid perspective projection, so Render returns an error instead
    // of adding a warning.
    list.camera.nearClip = 0;
    auto flat = renderer.Value()->Render(list);
    ASSERT_FALSE(flat.Ok());
    EXPECT_NE(flat.ErrorMessage().find("camera cannot project: clip 0..1000"), std::string::npos)
        << flat.ErrorMessage();
}

}  // namespace
}  // namespace engine::testing
