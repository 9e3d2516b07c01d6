/*
 * Steps whole worlds frame by frame and checks what the graphics module makes of them: pixels,
 * draw counts, captured files and the moment a context opens. Tests on the GraphicsWorld fixture
 * get a 96x96 offscreen context and a camera; they change the scene, step the world so that a
 * frame is drawn, and then read the screen or the statistics of that frame. The other tests start
 * without a context. They cover cameras and particles that work without one, contexts opened on
 * demand by an opener that counts its calls, and materials copied when a component's own ones are
 * read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// One frame at 60 frames a second, in seconds.
constexpr float kFrame = 1.0f / 60;

// A world whose Graphics draws offscreen, a camera at z = -6 looking at the origin, and a
// material to draw with.
class GraphicsWorld : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use graphics and
    // camera without checking them. The context is attached before any frame is stepped. The black
    // background is what tests expect wherever nothing is drawn.
    void SetUp() override {
        auto context = GraphicsContext::CreateOffscreen(96, 96);
        ASSERT_TRUE(context.Ok()) << context.ErrorMessage();
        graphics = &world.Module<Graphics>();
        ASSERT_TRUE(graphics->AttachContext(std::move(context).Value()).Ok());
        SceneObject& eye = world.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0, 0, -6});
        camera = &eye.AddComponent<Camera>();
        camera->SetBackgroundColor(Color::Black());
        red.SetMainColor(Color::Red());
    }

    // Makes a unit cube centred on the position, so one at the origin has its front face at z =
    // -0.5, the point many tests probe. The filter takes over the mesh; the material stays the
    // fixture's and is shared by the blocks.
    SceneObject& Block(const char* name, const Vec3& position, Transform* parent = nullptr) {
        SceneObject& o = world.CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        o.AddComponent<MeshFilter>().SetOwnedMesh(std::move(meshes::Box(vec3::One)).Value());
        o.AddComponent<MeshRenderer>().SetSharedMaterial(&red);
        return o;
    }

    // Projects the point through the fixture's camera and reads that pixel of the current screen,
    // cutting the fraction off the coordinates. The point must lie in view. If the screenshot
    // fails, the failure is recorded and a default pixel returned, so the empty result is not
    // read.
    Rgba8 PixelAt(const Vec3& world) {
        auto shot = graphics->Screenshot();
        EXPECT_TRUE(shot.Ok());
        const Vec3 p = camera->WorldToScreenPoint(world);
        return shot.Ok() ? shot->Pixel(int(p.x), int(p.y)) : Rgba8{};
    }

    World world;
    Graphics* graphics = nullptr;
    Camera* camera = nullptr;
    // Unlit, so the colour on screen is exactly the main colour and pixels can be compared for
    // equality without any light in the scene.
    Material red{ShaderKind::Unlit};
};

TEST_F(GraphicsWorld, DrawsWhatIsActiveAndEnabledOnly) {
    SceneObject& holder = world.CreateObject("Holder");
    SceneObject& block = Block("Block", vec3::Zero, &holder.GetTransform());
    struct Step {
        const char* what;
        // A plain function pointer: the lambdas capture nothing and get the objects as arguments.
        void (*change)(SceneObject& holder, SceneObject& block);
        bool drawn;
    };
    // The steps build on each other, so their order matters: the renderer is disabled only after
    // the parent has been made active again, which leaves the renderer as the one reason for not
    // drawing.
    const Step steps[] = {
        {"as made", [](SceneObject&, SceneObject&) {}, true},
        {"parent inactive", [](SceneObject& h, SceneObject&) { h.SetActive(false); }, false},
        {"parent active again", [](SceneObject& h, SceneObject&) { h.SetActive(true); }, true},
        {"renderer disabled",
         [](SceneObject&, SceneObject& b) { b.GetComponent<MeshRenderer>()->SetEnabled(false); },
         false},
    };
    for (const Step& step : steps) {
        step.change(holder, block);
        world.Step(kFrame);
        EXPECT_EQ(PixelAt({0, 0, -0.5f}),
                  step.drawn ? (Rgba8{255, 0, 0, 255}) : (Rgba8{0, 0, 0, 255}))
            << step.what;
        // The count is checked beside the pixel: a hidden block must not be submitted at all,
        // which a black pixel alone would not prove.
        EXPECT_EQ(graphics->Stats().itemsDrawn, step.drawn ? 1 : 0) << step.what;
    }
}

// Renderers leave the graphics' list as holes that close later: hiding, showing again and
// destroying many within one frame still draws each shown one exactly once.
TEST_F(GraphicsWorld, EveryShownRendererIsDrawnOnceThroughHidesShowsAndDestroys) {
    std::vector<SceneObject*> blocks;
    // Two rows of four, x from -0.45 to 0.45 in steps of 0.3. The cubes are 1 wide and overlap, so
    // the test goes by counts and not by pixels.
    for (int i = 0; i < 8; ++i)
        blocks.push_back(&Block("Block", {float(i % 4) * 0.3f - 0.45f, float(i / 4) * 0.3f, 0}));
    struct Step {
        const char* what;
        void (*change)(World& world, std::vector<SceneObject*>& blocks);
        int drawn;
    };
    // Each count follows from the rows before it. Blocks 6 and 7 stay after the first hide: 2.
    // Showing 0 to 5 and hiding 0 to 2 again leaves 3 to 7: 5. Destroying 0, which is hidden, and
    // 6, which is shown, takes one away: 4. Showing 1 to 5 beside 7 gives 6.
    const Step steps[] = {
        {"as made", [](World&, std::vector<SceneObject*>&) {}, 8},
        {"six hidden",
         [](World&, std::vector<SceneObject*>& b) {
             for (int i = 0; i < 6; ++i) b[i]->SetActive(false);
         },
         2},
        {"hidden ones shown again and hidden again in one frame",
         [](World&, std::vector<SceneObject*>& b) {
             for (int i = 0; i < 6; ++i) b[i]->SetActive(true);
             for (int i = 0; i < 3; ++i) b[i]->SetActive(false);
         },
         5},
        {"renderer disabled twice and enabled",
         [](World&, std::vector<SceneObject*>& b) {
             // The second disable must change nothing; if it took the renderer off the list twice,
             // the count after enabling would be wrong.
             auto* r = b[7]->GetComponent<MeshRenderer>();
             r->SetEnabled(false);
             r->SetEnabled(false);
             r->SetEnabled(true);
         },
         5},
        {"two destroyed, one of them hidden",
         [](World& w, std::vector<SceneObject*>& b) {
             // From here b[0] and b[6] point at destroyed objects. The step after this one touches
             // only 1 to 5.
             w.DestroyImmediate(b[0]);
             w.DestroyImmediate(b[6]);
         },
         4},
        {"all shown",
         [](World&, std::vector<SceneObject*>& b) {
             for (int i = 1; i < 6; ++i) b[i]->SetActive(true);
         },
         6},
    };
    for (const Step& step : steps) {
        step.change(world, blocks);
        world.Step(kFrame);
        // Culled items are added so that the sum counts the listed renderers, whether or not the
        // view happens to contain them. A renderer listed twice would show as one too many.
        EXPECT_EQ(graphics->Stats().itemsDrawn + graphics->Stats().itemsCulled, step.drawn)
            << step.what;
    }
}

TEST_F(GraphicsWorld, TargetCamerasDrawFirstAndTheMainCameraIsTheTaggedOne) {
    Block("Block", vec3::Zero);
    auto target = RenderTarget::Create(32, 32);
    ASSERT_TRUE(target.Ok());
    SceneObject& icon = world.CreateObject("Icon Camera");
    // From z = -3 the cube covers the middle of the 32x32 target but not its corners, so pixel
    // (16, 16) shows the block and (0, 0) the background.
    icon.GetTransform().SetPosition({0, 0, -3});
    auto& iconCamera = icon.AddComponent<Camera>();
    iconCamera.SetTargetTexture(target.Value().get());
    iconCamera.SetBackgroundColor(Color::Blue());
    // There are two cameras now, and the tag decides between them.
    EXPECT_EQ(Camera::Main(world), camera);

    world.Step(kFrame);
    EXPECT_EQ(graphics->Stats().cameras, 2);
    auto pixels = graphics->GetRenderer()->ReadPixels(target.Value().get());
    ASSERT_TRUE(pixels.Ok());
    EXPECT_EQ(pixels->Pixel(16, 16), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(pixels->Pixel(0, 0), (Rgba8{0, 0, 255, 255}));
    // The screen must show the block too: drawing into the target has not taken the main camera's
    // place.
    EXPECT_EQ(PixelAt({0, 0, -0.5f}), (Rgba8{255, 0, 0, 255}));

    // One camera drawn on request, as the icon tool does.
    iconCamera.SetBackgroundColor(Color::Green());
    // No step happens in between, so a green corner can only come from this call drawing into the
    // target at once.
    ASSERT_TRUE(iconCamera.Render().Ok());
    pixels = graphics->GetRenderer()->ReadPixels(target.Value().get());
    EXPECT_EQ(pixels->Pixel(0, 0), (Rgba8{0, 255, 0, 255}));
}

TEST_F(GraphicsWorld, CapturesTheNextFrameToAFileOrSaysWhyNot) {
    Block("Block", vec3::Zero);
    const auto dir = std::filesystem::temp_directory_path() / "render-capture-test";
    std::filesystem::create_directories(dir);
    struct Case {
        std::filesystem::path path;
        bool written;
    };
    // The folder "missing" is never created, so writing the second file has to fail.
    const Case cases[] = {{dir / "frame.png", true}, {dir / "missing" / "frame.png", false}};
    for (const Case& c : cases) {
        // This only places the request. The frame drawn by the next step is the one captured, and
        // LastCapture holds its outcome afterwards, success or error.
        graphics->CaptureNextFrame(c.path);
        world.Step(kFrame);
        ASSERT_TRUE(graphics->LastCapture().has_value());
        EXPECT_EQ(graphics->LastCapture()->Ok(), c.written) << c.path;
        if (!c.written) {
            // The error must name the file, or a caller could not tell which capture went wrong.
            EXPECT_NE(graphics->LastCapture()->ErrorMessage().find("frame.png"), std::string::npos);
            continue;
        }
        auto image = ReadPng(c.path);
        ASSERT_TRUE(image.Ok()) << image.ErrorMessage();
        EXPECT_EQ(image->width, 96);
        // Pixel (48, 48) is the middle of the 96x96 frame, where the block at the origin appears.
        EXPECT_EQ(image->Pixel(48, 48), (Rgba8{255, 0, 0, 255}));
    }
    // Drawing captures only: a frame without one leaves the screen as it was.
    graphics->SetDrawOnlyCaptures(true);
    // At x = 5 the block leaves the middle of the view, so drawing this frame would turn the
    // middle black. Red there means the old picture was kept.
    world.FindObject("Block")->GetTransform().SetPosition({5, 0, 0});
    world.Step(kFrame);
    EXPECT_EQ(PixelAt(vec3::Zero), (Rgba8{255, 0, 0, 255})) << "an uncaptured frame was drawn";
    // A requested capture is drawn even in this mode, and it shows the block's new place: the
    // middle is black now.
    graphics->CaptureNextFrame(dir / "moved.png");
    world.Step(kFrame);
    auto moved = ReadPng(dir / "moved.png");
    ASSERT_TRUE(moved.Ok()) << moved.ErrorMessage();
    EXPECT_EQ(moved->Pixel(48, 48), (Rgba8{0, 0, 0, 255}));
    std::filesystem::remove_all(dir);
}

TEST_F(GraphicsWorld, SkinnedFigureFollowsItsBones) {
    SceneObject& figure = world.CreateObject("Figure");
    SceneObject& hip = world.CreateObject("Hip", &figure.GetTransform());
    SceneObject& arm = world.CreateObject("Arm", &hip.GetTransform());
    // Box 0 on the hip, box 1 on the arm, both made at the origin.
    auto box = meshes::Box({0.8f, 0.8f, 0.8f});
    // Copies of the box's data, which the loops below extend to two boxes.
    std::vector<Vertex> vertices = box.Value()->Vertices();
    std::vector<uint32_t> indices = box.Value()->Indices();
    const auto n = static_cast<uint32_t>(vertices.size());
    // The second box repeats the first one's vertices, tied to bone 1. The number n is taken
    // beforehand because the vector grows inside the loop.
    for (uint32_t i = 0; i < n; ++i) vertices.push_back(vertices[i]), vertices.back().bone = 1;
    const size_t count = indices.size();
    // Shifted by n, so the second box's triangles use its own vertices and not those of the first.
    for (size_t i = 0; i < count; ++i) indices.push_back(indices[i] + n);
    auto mesh = std::make_unique<Mesh>("figure");
    ASSERT_TRUE(mesh->SetGeometry(vertices, indices).Ok());
    auto& skin = figure.AddComponent<SkinnedMeshRenderer>();
    skin.SetSharedMesh(mesh.get());
    skin.SetSharedMaterial(&red);
    // The order matters: a vertex's bone number is the index into this list, 0 for the hip and 1
    // for the arm.
    skin.SetBones({&hip.GetTransform(), &arm.GetTransform()});
    world.Step(kFrame);  // binds as it stands
    // The bind took place with everything at the origin, so later moves carry the boxes along. The
    // figure at x = -1 takes the hip to -1 and the arm to -1 + 2 = 1. Each box reaches 0.4 to
    // either side, covering -1.4 to -0.6 and 0.6 to 1.4, which leaves x = 0 black.
    arm.GetTransform().SetLocalPosition({2, 0, 0});
    figure.GetTransform().SetPosition({-1, 0, 0});
    world.Step(kFrame);
    EXPECT_EQ(PixelAt({-1, 0, -0.4f}), (Rgba8{255, 0, 0, 255})) << "the hip moved with the figure";
    EXPECT_EQ(PixelAt({1, 0, -0.4f}), (Rgba8{255, 0, 0, 255})) << "the arm box went with the arm";
    EXPECT_EQ(PixelAt({0, 0, -0.4f}), (Rgba8{0, 0, 0, 255}));
}

TEST_F(GraphicsWorld, DemoSceneShowsSkyGroundAndBlocks) {
    world.CreateObject("spare").GetTransform();  // the demo brings its own camera
    camera->SetEnabled(false);
    BuildDemoScene(world);
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    // The limits are loose on purpose of the check: each kind of drawing, plain, shadow and
    // projector, must take place, while the scene's exact make-up may change.
    EXPECT_GT(graphics->Stats().drawCalls, 5);
    EXPECT_GT(graphics->Stats().shadowDrawCalls, 0);
    EXPECT_GT(graphics->Stats().projectorDrawCalls, 0);
    auto shot = graphics->Screenshot();
    ASSERT_TRUE(shot.Ok());
    // Row 94 of 96 is near the top, as image rows count from the bottom here.
    const Rgba8 sky = shot->Pixel(48, 94);
    EXPECT_GT(sky.b, sky.r) << "sky at the top";
    const Rgba8 ground = shot->Pixel(5, 5);
    EXPECT_GT(ground.g, ground.b) << "grass at the bottom";
    int distinct = 0;
    std::vector<uint32_t> seen;
    for (int y = 0; y < shot->height; y += 3)
        for (int x = 0; x < shot->width; x += 3) {
            const Rgba8 p = shot->Pixel(x, y);
            // Keeps the top three bits of each channel, so near shades count as one colour: reds
            // of 200 and 223 both become 6. The three parts fill separate bits, which makes the
            // key unique for each reduced colour.
            const uint32_t key = (p.r >> 5) << 6 | (p.g >> 5) << 3 | (p.b >> 5);
            if (std::find(seen.begin(), seen.end(), key) == seen.end())
                seen.push_back(key), ++distinct;
        }
    EXPECT_GT(distinct, 8) << "blocks of several colours, light and shade";
}

TEST(GraphicsHeadless, CamerasAnswerForTheScreenSizeAndParticlesStillMove) {
    World world;
    Graphics& graphics = world.Module<Graphics>();
    graphics.SetScreenSize({540, 960});
    SceneObject& eye = world.CreateObject("Camera");
    auto& camera = eye.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &camera) << "untagged, but the only one";
    // A point straight ahead lands in the middle of the 540x960 screen, at (270, 480), although no
    // context exists.
    const Vec3 ahead = camera.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 270, 1e-3f);
    EXPECT_NEAR(ahead.y, 480, 1e-3f);
    EXPECT_EQ(camera.PixelWidth(), 540);
    // Without a context there is no picture to read, and the call must report that as an error.
    EXPECT_FALSE(graphics.Screenshot().Ok());

    SceneObject& dust = world.CreateObject("Dust");
    auto& puff = dust.AddComponent<ParticleSystem>();
    ParticleSettings settings;
    settings.lifetime = 0.5f;
    // No variation, so the particles all live exactly 0.5 seconds and the end of the burst can be
    // foretold.
    settings.lifetimeVariation = 0;
    settings.burstCount = 7;
    puff.SetSettings(settings);
    puff.Play();
    // The burst exists right after Play, before any step.
    ASSERT_EQ(puff.Burst().Particles().size(), 7u);
    const Vec3 start = puff.Burst().Particles()[0].position;
    world.Step(0.1f);
    EXPECT_NE(puff.Burst().Particles()[0].position, start);
    // Together with the step above this makes 0.6 seconds, past the lifetime of 0.5.
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    EXPECT_FALSE(puff.IsAlive());
}

// A context opened when first needed: frames with nothing to draw go on without one, the first
// one with a camera opens it and is drawn; asking for the context, or a driver that is ready,
// opens it at once. Each case counts the opener's calls.
TEST(GraphicsOpenedWhenNeeded, OpensForTheFirstFrameThatDrawsOrWhenAskedOrReady) {
    enum class Trigger { Camera, Context, Renderer, Ready };
    for (Trigger trigger : {Trigger::Camera, Trigger::Context, Trigger::Renderer, Trigger::Ready}) {
        // Adds the trigger's number to failure messages, which would otherwise look alike for the
        // four cases.
        SCOPED_TRACE(static_cast<int>(trigger));
        World world;
        Graphics& graphics = world.Module<Graphics>();
        graphics.SetScreenSize({48, 64});
        int opened = 0;
        bool ready = false;
        // The first function tells whether the driver is ready, the second opens a context and
        // attaches it. An ASSERT inside the opener leaves only the opener, not the test.
        graphics.OpenContextWhenNeeded(
            [&ready] { return ready; },
            [&graphics, &opened] {
                ++opened;
                auto context = GraphicsContext::CreateOffscreen(48, 64);
                ASSERT_TRUE(context.Ok()) << context.ErrorMessage();
                ASSERT_TRUE(graphics.AttachContext(std::move(context).Value()).Ok());
            });
        // A context that can still be opened counts as having one, so this is true before the
        // opener has run.
        EXPECT_TRUE(graphics.HasContext());
        for (int i = 0; i < 3; ++i) {
            // Asked while ready is false, so it must do nothing.
            graphics.OpenContextIfReady();
            world.Step(kFrame);
        }
        EXPECT_EQ(opened, 0) << "nothing was drawn, nothing asked";
        EXPECT_FALSE(graphics.ShowsThisFrame());
        // Until a context exists the size set by hand is the answer.
        EXPECT_EQ(graphics.ScreenSize(), Vec2i(48, 64));

        switch (trigger) {
            case Trigger::Camera:
                // No tag is needed: any camera gives the next frame something to draw.
                world.CreateObject("Camera").AddComponent<Camera>();
                world.Step(kFrame);
                EXPECT_TRUE(graphics.ShowsThisFrame()) << "the frame that opened it is drawn";
                break;
            case Trigger::Context:
                EXPECT_NE(graphics.Context(), nullptr);
                break;
            case Trigger::Renderer:
                EXPECT_NE(graphics.GetRenderer(), nullptr);
                break;
            case Trigger::Ready:
                // Setting the flag opens nothing by itself; the opener runs when
                // OpenContextIfReady next asks.
                ready = true;
                graphics.OpenContextIfReady();
                break;
        }
        EXPECT_EQ(opened, 1);
        // Another frame and another request for the context must both use the one already open.
        world.Step(kFrame);
        (void)graphics.Context();
        EXPECT_EQ(opened, 1) << "opened once";
        EXPECT_NE(graphics.GetRenderer(), nullptr);
    }
}

// An overlay that has something to draw asks for the screen in its render phase, before
// Graphics draws.
TEST(GraphicsOpenedWhenNeeded, AnOverlayAskingForTheScreenOpensIt) {
    World world;
    Graphics& graphics = world.Module<Graphics>();
    int opened = 0;
    // The driver never reports ready and the world has no camera, so only the request for the
    // screen can open the context.
    graphics.OpenContextWhenNeeded(
        [] { return false; },
        [&graphics, &opened] {
            ++opened;
            auto context = GraphicsContext::CreateOffscreen(32, 32);
            ASSERT_TRUE(context.Ok()) << context.ErrorMessage();
            ASSERT_TRUE(graphics.AttachContext(std::move(context).Value()).Ok());
        });
    world.Step(kFrame);
    EXPECT_EQ(opened, 0);
    // The request only marks the wish; the context opens during the step that follows.
    graphics.RequestScreen();
    world.Step(kFrame);
    EXPECT_EQ(opened, 1);
    // A step without a new request must not open a second one.
    world.Step(kFrame);
    EXPECT_EQ(opened, 1);
}

TEST(RenderComponentMaterials, ReadingOwnMaterialsCopiesSharedOnesOnce) {
    World world;
    Material wall(ShaderKind::Standard, "Wall");
    wall.SetMainColor(Color::White());
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = world.CreateObject("B");
    auto& first = a.AddComponent<MeshRenderer>();
    auto& second = b.AddComponent<MeshRenderer>();
    // The empty second slot checks that copying skips slots without a material.
    first.SetMaterials({&wall, nullptr});
    second.SetSharedMaterial(&wall);

    // Reading through Materials swaps each shared material for a copy owned by this renderer,
    // while SharedMaterials shows what the slots hold without copying.
    auto own = first.Materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], &wall);
    EXPECT_EQ(own[1], nullptr) << "an empty slot stays empty";
    EXPECT_EQ(first.SharedMaterials()[0].Get(), own[0]) << "the copy takes the slot";
    EXPECT_EQ(first.Materials()[0], own[0]) << "copied once";
    // Changes the copy alone; the white wall, still used by the second renderer, proves the two
    // are separate.
    own[0]->SetMainColor(Color::Green());
    EXPECT_EQ(wall.GetMainColor(), Color::White());
    EXPECT_EQ(second.SharedMaterial(), &wall) << "other users keep the shared one";

    // A sprite with no material gets its own default one, alpha-blended.
    auto& sprite = world.CreateObject("Zone").AddComponent<SpriteRenderer>();
    Material* zone = sprite.GetMaterial();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->RenderQueue(), 3000);
    // The default is made once and kept, so a second read gives the same material.
    EXPECT_EQ(sprite.GetMaterial(), zone);
}

}  // namespace
}  // namespace engine
