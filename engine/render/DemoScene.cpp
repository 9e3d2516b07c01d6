/*
 * Builds a demo world under one root object: camera, sun, coloured shapes, a block on a rope with
 * a projected mark, and a burst of dust. BuildDemoScene makes the root first and gives it a
 * component that owns the materials and textures, and the parts are then handed plain pointers to
 * these. An asset has to go through Keep so that it outlasts the function. Block covers the steps
 * the solid shapes share.
 */
#include "engine/render/DemoScene.h"

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/Textures.h"

namespace engine {

namespace {

// A layer number, not a mask: the hanging block goes on layer 8, and the projector ignores 1u <<
// 8, which is 256.
constexpr int kIgnoreProjectorLayer = 8;

// Keeps the demo's textures and materials alive as long as its root.
class DemoAssets final : public Component {
    ENGINE_COMPONENT(DemoAssets)
public:
    // Takes ownership and hands back a plain pointer for wiring up. The pointer stays good as the
    // vector grows, since growth moves the unique_ptrs and not the objects they own.
    template <class T>
    T* Keep(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        _assets.push_back(std::move(asset));
        return raw;
    }

private:
    std::vector<std::unique_ptr<Object>> _assets;
};

// The mesh is handed over to the new object's filter, while the material is passed as a pointer
// and stays owned by the DemoAssets on the root. Position and rotation are relative to parent.
SceneObject& Block(World& world, Transform& parent, const char* name, meshes::MeshResult mesh,
                   Material* material, const Vec3& position, const Quat& rotation = kIdentity) {
    SceneObject& object = world.CreateObject(name, &parent);
    object.GetTransform().SetLocalPositionAndRotation(position, rotation);
    // The shapes are built from constants that are known to be good.
    object.AddComponent<MeshFilter>().SetOwnedMesh(std::move(mesh).Value());
    object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    return object;
}

}  // namespace

SceneObject& BuildDemoScene(World& world) {
    SceneObject& root = world.CreateObject("Demo");
    Transform& at = root.GetTransform();
    auto& assets = root.AddComponent<DemoAssets>();
    auto material = [&](const Color& color) {
        auto m = std::make_unique<Material>(ShaderKind::Standard);
        m->SetMainColor(color);
        return assets.Keep(std::move(m));
    };

    SceneObject& camera = world.CreateObject("Main Camera", &at);
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({-3.5f, 5.5f, -9.5f});
    // Aimed after it is placed, since the direction to the target depends on the position.
    camera.GetTransform().LookAt({0, 2.2f, 0});
    auto& view = camera.AddComponent<Camera>();
    view.SetFieldOfView(45);
    view.SetBackgroundColor({0.56f, 0.76f, 0.94f, 1});

    SceneObject& sun = world.CreateObject("Sun", &at);
    sun.GetTransform().SetRotation(Euler(55, -35, 0));
    auto& light = sun.AddComponent<Light>();
    light.SetShadowArea(Bounds({0, 2, 0}, {14, 8, 14}));
    // Set on the world's Graphics module rather than on an object under the root; nothing here
    // puts the old value back.
    world.Module<Graphics>().SetAmbient({0.42f, 0.45f, 0.52f, 1});

    Block(world, at, "Ground", meshes::Plane({18, 18}, 6, 6), material({0.45f, 0.7f, 0.36f, 1}),
          vec3::Zero);
    Block(world, at, "Floor", meshes::Box({2.4f, 0.7f, 1.6f}), material({0.93f, 0.55f, 0.25f, 1}),
          {0, 0.35f, 0});
    // The parts are stacked by their centres: the floor fills heights 0 to 0.7, the walls 0.7 to
    // 1.6 (1.15 plus or minus 0.45) and the roof 1.6 to 2.5. The roof's 94 degrees are the walls'
    // 4 plus a quarter turn.
    Block(world, at, "Walls", meshes::Box({2.1f, 0.9f, 1.4f}), material({0.96f, 0.9f, 0.74f, 1}),
          {0.1f, 1.15f, 0}, Euler(0, 4, 0));
    // The ridge runs along the house, so the slopes face the camera and the sky.
    Block(world, at, "Roof", meshes::Prism({1.8f, 0.9f, 2.5f}), material({0.78f, 0.2f, 0.2f, 1}),
          {0.1f, 2.05f, 0}, Euler(0, 94, 0));
    Block(world, at, "Tower", meshes::RingSegment(0.35f, 0.6f, 2.2f),
          material({0.3f, 0.5f, 0.85f, 1}), {-2.3f, 1.1f, 0.6f});
    Block(world, at, "Ramp", meshes::Wedge({1.2f, 0.7f, 1.4f}), material({0.62f, 0.45f, 0.8f, 1}),
          {2.1f, 0.35f, -0.4f}, Euler(0, -90, 0));

    // A block on the crane's rope, its landing mark below it.
    const Vec3 hook{0.5f, 6.8f, -0.35f};
    // The centre hangs at 6.8 - 2.6 = 4.2 and the block is 0.6 high, so its top is at 4.5, just
    // where the rope ends (6.8 - 2.3).
    SceneObject& hanging =
        Block(world, at, "Hanging Block", meshes::Box({1.4f, 0.6f, 1.0f}),
              material({0.2f, 0.72f, 0.7f, 1}), hook - Vec3(0, 2.6f, 0), Euler(0, 12, 0));
    hanging.SetLayer(kIgnoreProjectorLayer);
    SceneObject& rope = world.CreateObject("Rope", &at);
    auto& line = rope.AddComponent<LineRenderer>();
    const Vec3 points[] = {hook, hook - Vec3(0, 2.3f, 0)};
    line.SetPositions(points);
    line.SetWidth(0.05f, 0.05f);
    line.SetColors({0.25f, 0.2f, 0.15f, 1}, {0.25f, 0.2f, 0.15f, 1});

    auto mark = std::make_unique<Texture>(MakeSoftCircle(64, 0.35f), "Mark");
    mark->SetWrap(WrapMode::Clamp);
    Texture* markTexture = assets.Keep(std::move(mark));
    auto markMaterial = std::make_unique<Material>(ShaderKind::Projector, "Hit Point");
    markMaterial->SetMainTexture(markTexture);
    markMaterial->SetMainColor({1, 1, 1, 0.85f});
    SceneObject& caster = world.CreateObject("Hit Point Projector", &hanging.GetTransform());
    caster.GetTransform().SetRotation(Euler(90, 0, 0));
    auto& projector = caster.AddComponent<Projector>();
    projector.SetOrthographicSize(0.6f);
    projector.SetFarClipPlane(10);
    // Without this the projector, a child of the block, would lay the mark on the block too.
    projector.SetIgnoreLayers(1u << kIgnoreProjectorLayer);
    projector.SetMaterial(assets.Keep(std::move(markMaterial)));

    SceneObject& dust = world.CreateObject("Dust", &at);
    dust.GetTransform().SetPosition({1.7f, 0.05f, -1.3f});
    auto& puff = dust.AddComponent<ParticleSystem>();
    ParticleSettings settings;
    settings.startSpeed = 2.2f;
    settings.coneAngle = 40;
    settings.gravity = 0.4f;
    settings.lifetime = 1.6f;
    settings.startSize = 0.22f;
    settings.endSize = 0.08f;
    settings.startColor = {1, 0.95f, 0.8f, 0.9f};
    settings.endColor = {1, 0.95f, 0.8f, 0};
    settings.burstCount = 40;
    puff.SetSettings(settings);
    auto dustMaterial = MakeDefaultTransparentMaterial("Dust");
    dustMaterial->SetMainTexture(markTexture);
    puff.SetSharedMaterial(assets.Keep(std::move(dustMaterial)));
    puff.SetCastShadows(false);
    puff.Play();
    return root;
}

}  // namespace engine
