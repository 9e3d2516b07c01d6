#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderCamera.h"

namespace engine {

class Material;
class Mesh;
class ParticleBurst;
class Sprite;

// One mesh (or one submesh) with one material. Pointers are borrowed for the Render call.
struct DrawItem {
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    Mat4 world{1};
    int subMesh = 0;
    uint32_t layer = 0;           // 0..31
    Color tint = Color::White();  // multiplies the material colour, per item
    bool castShadows = true;
    // Skinned: each vertex follows bones[vertex.bone] (matrices into the item's space, so the
    // vertex lands at world * bones[i] * position). At most kMaxBones.
    std::span<const Mat4> bones;
};

// An orthographic projector looking along its +z; its material's "_MainTex" (clamped) is laid
// over the geometry in its box, except on layers in ignoreLayers.
struct ProjectorItem {
    Vec3 position{0};
    Quat rotation = kIdentity;
    float orthographicSize = 1;  // half the box's height
    float aspectRatio = 1;       // width over height
    float nearClip = 0.1f;
    float farClip = 100;
    uint32_t ignoreLayers = 0;  // layer mask
    Material* material = nullptr;
};

// A camera-facing ribbon through two or more points; width and colour run from start to end.
struct LineItem {
    std::span<const Vec3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    Material* material = nullptr;  // nullptr: the renderer's unlit alpha-blended material
    uint32_t layer = 0;
};

struct ParticleItem {
    const ParticleBurst* burst = nullptr;
    Material* material = nullptr;  // nullptr: the renderer's unlit alpha-blended material
    uint32_t layer = 0;
};

// A sprite on a quad in the world: x right, y up in the sprite's plane, facing its -z.
struct SpriteItem {
    const Sprite* sprite = nullptr;
    Mat4 world{1};
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    Material* material = nullptr;  // nullptr: the renderer's unlit alpha-blended material
    uint32_t layer = 0;
};

// What one camera draws this frame: plain data, gathered fresh (the vectors keep their capacity).
struct DrawList {
    RenderCamera camera;
    std::optional<DirectionalLight> light;
    Color ambient{0.35f, 0.38f, 0.45f, 1};
    std::vector<DrawItem> items;
    std::vector<ProjectorItem> projectors;
    std::vector<LineItem> lines;
    std::vector<ParticleItem> particles;
    std::vector<SpriteItem> sprites;

    void Clear();  // keeps the camera, light and ambient
};

}  // namespace engine
