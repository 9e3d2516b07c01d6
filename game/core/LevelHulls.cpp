#include "game/core/LevelHulls.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

namespace game {

void PrepareLevelHulls(engine::World& world, const engine::SceneObject& stored) {
    auto* physics = world.FindModule<engine::Physics>();
    if (!physics) return;
    std::vector<engine::MeshCollider*> colliders;
    stored.GetComponentsInChildren(colliders, true);
    for (const engine::MeshCollider* collider : colliders) {
        engine::ColliderDesc desc;
        collider->Describe(desc);
        // The hull is keyed by its points and the collider's scale in the world; a faulty
        // collider is reported when its level starts, not here.
        (void)physics->Bodies().CheckShape({&desc, 1}, collider->GetTransform().LossyScale());
    }
}

}  // namespace game
