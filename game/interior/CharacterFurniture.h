#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/interior/Furniture.h"

namespace engine {
class Animator;
class Material;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace game {

// A person in a finished room: a furniture piece that grows in with its set, takes a random
// look, and stands or walks one of its paths back and forth. When the level is lost, the first
// falling block that touches it turns it into a ragdoll: the animation stops and its limbs'
// bodies take over.
class CharacterFurniture final : public Furniture {
    ENGINE_COMPONENT(CharacterFurniture)
public:
    // Out of ten characters with paths, this many stand.
    static constexpr int kStandingInTen = 4;

    void Reflect(engine::FieldVisitor& v) override;

    void SetActiveObject(bool active, float delay) override;
    // Limbs moved by physics (true) or by the animation (false).
    void SetActiveRagdoll(bool active);

    bool IsMoving() const { return isMoving; }
    bool IsRagdoll() const { return _isRagdoll; }
    const std::vector<engine::Ref<engine::Rigidbody>>& Ragdoll() const { return _ragdoll; }

    void SetAnimator(engine::Animator* animator);
    void SetPaths(const std::vector<engine::Transform*>& candidates);
    void SetSpeed(float seconds) { speed = seconds; }
    void SetLooks(const std::vector<engine::Material*>& looks);
    void SetBodyRenderer(engine::SkinnedMeshRenderer* renderer);
    void SetOwnBody(engine::Rigidbody* body);

    void OnTick() override;
    void OnLateTick() override;

private:
    void CollectRagdoll();
    void StartWalking();
    void CheckCollapse();

    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::Material>> randMaterials;
    std::vector<engine::Ref<engine::Transform>> paths;
    engine::Ref<engine::SkinnedMeshRenderer> mr;
    float speed = 4;
    engine::Ref<engine::Rigidbody> rb;
    engine::Tween pathTween;
    bool isMoving = false;
    engine::Vec3 lastPose{0};
    engine::Ref<engine::Rigidbody> _body;
    std::vector<engine::Ref<engine::Rigidbody>> _ragdoll;
    bool _isRagdoll = false;
    std::vector<engine::Vec3> _waypoints;  // scratch for the walk
};

}  // namespace game
