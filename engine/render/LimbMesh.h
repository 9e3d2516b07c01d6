#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/Meshes.h"

namespace engine {

enum class LimbPartShape { Box, Capsule, Sphere };

// One rigid piece of a jointed figure's mesh: a simple shape placed in its bone's own space,
// coloured by one spot of the material's texture (a palette).
struct LimbPart {
    LimbPartShape shape = LimbPartShape::Box;
    Vec3 size{0.1f};       // box
    float radius = 0.05f;  // capsule, sphere
    float height = 0.2f;   // capsule
    Vec3 position{0};
    Vec3 rotation{0};  // Euler degrees
    Vec2 uv{0.5f};
    int bone = 0;
    void Reflect(FieldVisitor& v);
};

namespace meshes {
// One skinned mesh of rigid pieces: each vertex follows its part's bone and lies in that bone's
// space (see SkinnedMeshRenderer::MeshInBoneSpace).
MeshResult Limbs(const std::vector<LimbPart>& parts);
}  // namespace meshes

}  // namespace engine

ENGINE_ENUM(engine::LimbPartShape, (Box, 0), (Capsule, 1), (Sphere, 2))
