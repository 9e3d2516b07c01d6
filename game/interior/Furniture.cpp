/*
 * Finds what a furniture piece touches and animates its appearing and disappearing.
 * SetActiveObject cancels a change under way, makes the body kinematic and schedules
 * BeginScaleTween; that starts the scale tween, whose completion calls EndScaleTween to give the
 * body its state back and hide a shrunken piece. The steps share _startScale, the size to return
 * to, and _bodyWasKinematic. CheckEnotherFurniture joins both halves, hiding pieces according to
 * GetOverlap.
 */
#include "game/interior/Furniture.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Finite.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/services/GameAudio.h"

namespace game {

void Furniture::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_sizeOverlap", _sizeOverlap);
    engine::Field(v, "_sizeMultuplayer", _sizeMultuplayer);
    engine::Field(v, "_offsetOverlap", _offsetOverlap);
}

// Offset and size are scaled with the object, and the offset follows its axes. A size of (2, 1, 1)
// with multiplier 0.5 and scale (-2, 1, 1) gives half extents of (1, 0.25, 0.25).
std::vector<engine::Collider*> Furniture::GetOverlap(uint32_t layerMask) const {
    const engine::Transform& t = GetTransform();
    const engine::Vec3 scale = t.LossyScale();
    const engine::Vec3 offset = engine::Scale(_offsetOverlap, scale);
    const engine::Vec3 center =
        t.Position() + t.Right() * offset.x + t.Up() * offset.y + t.Forward() * offset.z;
    // A mirrored piece has a negative scale; the box keeps its size.
    const engine::Vec3 halfExtents = glm::abs(engine::Scale(SizeOverlap(), scale)) * 0.5f;

    std::vector<engine::Collider*> found;
    if (!engine::IsFinite(center) || !engine::IsFinite(halfExtents)) {
        GetWorld().Log().Warning("Furniture on '" + Owner().Name() +
                                 "': its overlap box is not a finite box; it touches nothing");
        return found;
    }
    GetWorld().Module<engine::Physics>().OverlapBox(center, halfExtents, t.Rotation(), found,
                                                    layerMask);
    std::erase_if(found, [this](engine::Collider* c) { return &c->Owner() == &Owner(); });
    return found;
}

// The result tells whether anything was touched, not whether anything was hidden.
bool Furniture::CheckEnotherFurniture(bool disableSelf, bool instantDisable, uint32_t layerMask) {
    if (!HasOverlapBox()) return false;
    const std::vector<engine::Collider*> touched = GetOverlap(layerMask);
    if (touched.empty()) return false;
    if (disableSelf) {
        if (instantDisable)
            Owner().SetActive(false);
        else
            SetActiveObject(false, 0);
        return true;
    }
    // Hiding one object can disable colliders further down the list: hold them by handle.
    std::vector<engine::Ref<engine::Collider>> held(touched.begin(), touched.end());
    for (const engine::Ref<engine::Collider>& collider : held) {
        if (!collider) continue;
        engine::SceneObject& other = collider->Owner();
        // At once, any touched object is hidden, furniture or not. Shrinking needs a Furniture
        // component on the collider's own object; others stay as they are.
        if (instantDisable)
            other.SetActive(false);
        else if (auto* piece = other.GetComponent<Furniture>())
            piece->SetActiveObject(false, 0);
    }
    return true;
}

void Furniture::SetActiveObject(bool active, float delay) {
    // Has to be read before the two Kill calls, which end the very tweens it asks about.
    const bool changeUnderway = _pendingStart.IsActive() || _scaleTween.IsActive();
    _pendingStart.Kill();
    _scaleTween.Kill();
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        // A change that replaces one under way gives back the state from before that one.
        if (!changeUnderway || !_bodyWasKinematic) _bodyWasKinematic = body->IsKinematic();
        body->SetKinematic(true);
    }
    // Taken once, before the scale is set to zero below. Read again after a shrink, it would be
    // zero and the piece could not grow back.
    if (!_startScale) _startScale = GetTransform().LocalScale();
    Owner().SetActive(true);
    // Zero from the start, so the piece does not show at full size during the delay. Shrinking
    // sets out from the current scale instead.
    if (active) GetTransform().SetLocalScale(engine::Vec3(0));
    // Naming this piece as target lets CharacterFurniture cancel the delayed start with
    // KillAll(*this).
    _pendingStart = engine::Tweens::Of(GetWorld())
                        .DelayedCall(delay, [this, active] { BeginScaleTween(active); })
                        .SetTarget(this);
}

void Furniture::BeginScaleTween(bool active) {
    const engine::Vec3 end = active ? *_startScale : engine::Vec3(0);
    if (GameAudio* audio = GameAudio::Instance(); audio && active) audio->PlayFurniturePop();
    _scaleTween =
        engine::TweenLocalScale(engine::Tweens::Of(GetWorld()), GetTransform(), end, kScaleDuration)
            .SetEase(engine::Ease::InOutQuad)
            .OnComplete([this, active] { EndScaleTween(active); });
}

void Furniture::EndScaleTween(bool active) {
    if (auto* body = GetComponent<engine::Rigidbody>(); body && _bodyWasKinematic)
        body->SetKinematic(*_bodyWasKinematic);
    // Emptied so that the next change reads the body's state afresh.
    _bodyWasKinematic.reset();
    if (!active) Owner().SetActive(false);
}

}  // namespace game
