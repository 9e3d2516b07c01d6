/*
 * Decides what a person does when shown and when the level is lost. SetActiveObject runs the base
 * grow-in, gathers the limb bodies in their kinematic state, draws a look and a stance from
 * CharacterChances, and may start an endless path tween on the transform. Once the game state is
 * Lose, OnTick queries the overlap box inherited from Furniture; a touching block stops the
 * animator and the tweens, and SetActiveRagdoll hands the pose to the limbs. OnLateTick turns the
 * root towards its movement until _isRagdoll is set.
 */
#include "game/interior/CharacterFurniture.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/GameTrace.h"
#include "game/interior/CharacterChances.h"

namespace game {

namespace {

constexpr const char* kMoveParameter = "Move";
constexpr const char* kBlockTag = "BuildBlock";
constexpr int kPathResolution = 10;

// Builds a mask with one bit cleared: for a name at index 3 it gives ~(1 << 3), or 0xFFFFFFF7. A
// name that is not in the table excludes nothing.
uint32_t AllLayersBut(std::string_view name) {
    for (size_t i = 0; i < engine::kLayerNames.size(); ++i)
        if (engine::kLayerNames[i] == name) return ~(1u << i);
    return ~0u;
}

// Depth first, parents before children, without the root itself.
void ActiveDescendants(const engine::Transform& root, std::vector<engine::Vec3>& points) {
    for (engine::Transform* child : root.Children()) {
        // An inactive child drops out together with everything below it. The points collected are
        // in world space.
        if (!child->Owner().ActiveInHierarchy()) continue;
        points.push_back(child->Position());
        ActiveDescendants(*child, points);
    }
}

}  // namespace

void CharacterFurniture::Reflect(engine::FieldVisitor& v) {
    Furniture::Reflect(v);
    engine::Field(v, "anim", anim);
    engine::Field(v, "randMaterials", randMaterials);
    engine::Field(v, "paths", paths);
    engine::Field(v, "mr", mr);
    engine::Field(v, "speed", speed);
    engine::Field(v, "rb", rb);
}

void CharacterFurniture::SetAnimator(engine::Animator* animator) {
    anim = animator;
}

void CharacterFurniture::SetBodyRenderer(engine::SkinnedMeshRenderer* renderer) {
    mr = renderer;
}

void CharacterFurniture::SetOwnBody(engine::Rigidbody* body) {
    rb = body;
}

void CharacterFurniture::SetPaths(const std::vector<engine::Transform*>& candidates) {
    paths.assign(candidates.begin(), candidates.end());
}

void CharacterFurniture::SetLooks(const std::vector<engine::Material*>& looks) {
    randMaterials.assign(looks.begin(), looks.end());
}

void CharacterFurniture::CollectRagdoll() {
    std::vector<engine::Rigidbody*> bodies;
    Owner().GetComponentsInChildren(bodies);
    for (engine::Rigidbody* body : bodies) {
        // The search also returns the body on the character's own object, which is no limb;
        // SetActiveRagdoll switches that one the opposite way through _body.
        if (&body->Owner() == &Owner()) continue;
        // Shown again, the same limbs are not taken twice.
        if (std::none_of(
                _ragdoll.begin(), _ragdoll.end(),
                [body](const engine::Ref<engine::Rigidbody>& r) { return r.Get() == body; }))
            _ragdoll.emplace_back(body);
    }
}

void CharacterFurniture::SetActiveObject(bool active, float delay) {
    // Must come before SetActiveRagdoll below: the base remembers whether the own body is
    // kinematic, and that call can change it.
    Furniture::SetActiveObject(active, delay);
    if (!active) return;
    _body = GetComponent<engine::Rigidbody>();
    CollectRagdoll();
    SetActiveRagdoll(false);
    lastPose = GetTransform().Position();
    // Follows SetActiveRagdoll(false), which makes the own body non-kinematic when there are
    // limbs. In the reverse order, an rb that refers to that same body would be simulated while
    // the piece grows.
    if (rb) rb->SetKinematic(true);

    // The draws share one generator, so their order matters: adding or moving one changes the
    // looks, stances and paths of every later character in a seeded run.
    engine::Random& random = GetWorld().Module<CharacterChances>().Random();
    if (mr && !randMaterials.empty())
        mr->SetSharedMaterial(
            randMaterials[size_t(random.Range(0, int(randMaterials.size())))].Get());

    // Rolls 0 to 3 stand, the other six walk. The roll is made even without paths, in which case
    // the character stands whatever comes up.
    const bool stands = random.Range(0, 10) < kStandingInTen;
    int pathIndex = -1;
    if (!stands && !paths.empty()) {
        pathIndex = random.Range(0, int(paths.size()));
        if (anim) anim->SetBool(kMoveParameter, true);
        isMoving = true;
        _waypoints.clear();
        if (engine::Transform* path = paths[size_t(pathIndex)].Get())
            ActiveDescendants(*path, _waypoints);
        // The tween drives the local position, while the waypoints were gathered in world space.
        // Without a parent the two are the same.
        const engine::Transform* parent = GetTransform().Parent();
        for (engine::Vec3& point : _waypoints)
            if (parent) point = parent->InverseTransformPoint(point);
        // The speed value is a time in seconds, so a larger one walks more slowly. Yoyo with -1
        // loops goes back and forth until the tween is killed.
        pathTween = engine::TweenLocalAlongPath(engine::Tweens::Of(GetWorld()), GetTransform(),
                                                _waypoints, speed, kPathResolution)
                        .SetEase(engine::Ease::InOutSine)
                        .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // A path of -1 in the trace means that none was drawn in this call.
    TraceGameEvent(GetWorld(), "character_shown",
                   {{"character", Owner().Name()},
                    {"state", isMoving ? "walking" : "standing"},
                    {"path", pathIndex}});
}

void CharacterFurniture::SetActiveRagdoll(bool active) {
    // Without limbs nothing changes, neither the own body nor _isRagdoll.
    if (_ragdoll.empty()) return;
    for (const engine::Ref<engine::Rigidbody>& limb : _ragdoll) {
        if (!limb) continue;
        // The limbs followed the animation until now, so their bodies take over the pose of their
        // transforms before physics moves them; otherwise they could start from an outdated one.
        if (active) {
            const engine::Transform& t = limb->GetTransform();
            limb->SetPosition(t.Position());
            limb->SetRotation(t.Rotation());
        }
        limb->SetDetectCollisions(active);
        limb->SetKinematic(!active);
    }
    // The own body is the reverse of the limbs: it collides while they are animated and is
    // switched off while they fall, so that the two do not push against each other.
    if (_body) {
        _body->SetDetectCollisions(!active);
        _body->SetKinematic(active);
    }
    _isRagdoll = active;
}

void CharacterFurniture::OnTick() {
    GameManager* manager = GameManager::Instance();
    if (!manager || manager->CurrentGameState() != Enums::GameStateType::Lose) return;
    // CheckCollapse disables the animator, so this test also ends the overlap queries after the
    // first hit.
    if (!anim || !anim->Enabled()) return;
    CheckCollapse();
}

void CharacterFurniture::CheckCollapse() {
    static const uint32_t mask = AllLayersBut("Character");
    // Leaving out the Character layer keeps people, this one's limbs included if they are on it,
    // from filling the result; the tag then picks the blocks out of what remains.
    for (engine::Collider* collider : GetOverlap(mask)) {
        if (collider->Owner().Tag() != kBlockTag) continue;
        anim->SetEnabled(false);
        engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
        // The walk moves the root transform and would go on dragging the limp body along its path.
        tweens.KillAll(GetTransform());
        tweens.KillAll(*this);  // a growth not yet begun would scale the limp body later
        SetActiveRagdoll(true);
        TraceGameEvent(GetWorld(), "ragdoll",
                       {{"character", Owner().Name()}, {"block", collider->Owner().Name()}});
        return;
    }
}

void CharacterFurniture::OnLateTick() {
    // Limp limbs hang from the root: turning it would drag them through the air.
    if (_isRagdoll) return;
    engine::Transform& t = GetTransform();
    const engine::Vec3 position = t.Position();
    if (!isMoving) {
        t.SetRotation(engine::LookRotation(engine::vec3::Forward, engine::vec3::Up));
        return;
    }
    // Movement since the last late tick gives the facing, so a walker turns round by itself when
    // the path reverses. A step shorter than about 0.00001 units has no usable direction and falls
    // back to world forward.
    const engine::Vec3 m = position - lastPose;
    t.SetRotation(engine::SqrMagnitude(m) < 1e-10f
                      ? engine::LookRotation(engine::vec3::Forward, engine::vec3::Up)
                      : engine::LookRotation(m, engine::vec3::Up));
    lastPose = position;
}

}  // namespace game
