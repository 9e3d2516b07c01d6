/*
 * Takes one building block from selection through its fall to its landing. Init supplies the
 * rating limits, SelectedBlock the target point, and ThrowBlock hands the body to physics. OnTick
 * then aligns the falling block and watches its tilt, until the first contact after the throw runs
 * HitedBlock. That rates the landing, moves the queue and progress on, snaps a close hit to its
 * target and may move the crane up. A large tilt or a long stay on the ground loses the level.
 */
#include "game/core/BuildBlock.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/contracts/DataContainer.h"
#include "game/core/BlocksQueue.h"
#include "game/core/Crane.h"
#include "game/core/GameManager.h"
#include "game/core/GameTrace.h"
#include "game/core/GameplayController.h"
#include "game/core/Level.h"
#include "game/core/StructContainer.h"
#include "game/core/WorldManager.h"
#include "game/interior/BackgroundController.h"
#include "game/interior/BackgroundData.h"
#include "game/interior/FurnituresController.h"
#include "game/interior/ProgressBar.h"
#include "game/screens/RateUiInfo.h"
#include "game/services/GameAudio.h"

namespace game {

using Enums::GameStateType;
using Enums::PerfectType;

namespace {

constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
// The zones are fully red at this many perfect distances from the target.
constexpr float kZoneRedAt = 3.5f;

// False as well when there is no GameManager, so code behind this test can rely on one being
// there.
bool InGameplay() {
    GameManager* game = GameManager::Instance();
    return game && game->CurrentGameState() == GameStateType::Gameplay;
}

// The block that ended the level and why, so a lost run can be read back from its trace.
void Lose(engine::World& world, const engine::SceneObject& block, std::string_view why) {
    // Traced before the state changes, so the cause stands in the trace ahead of whatever the lost
    // state sets off.
    TraceGameEvent(world, "block_lost", {{"block", block.Name()}, {"why", why}});
    if (GameManager* game = GameManager::Instance()) game->SetCurrentGameState(GameStateType::Lose);
}

// Height is left out, so a block far above its target can still read as exactly over it: (3, 10,
// 4) and (0, 0, 0) are 5 apart.
float HorizontalDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return engine::Magnitude(engine::Vec3(a.x - b.x, 0, a.z - b.z));
}

}  // namespace

void BuildBlock::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_buildBlockType", _buildBlockType);
    engine::Field(v, "_isNeedXAlign", _isNeedXAlign);
    engine::Field(v, "_isNeedYAlign", _isNeedYAlign);
    engine::Field(v, "_isNeedZAlign", _isNeedZAlign);
    engine::Field(v, "_perfectType", _perfectType);
    engine::Field(v, "_isNeedDetectDeathOnGround", _isNeedDetectDeathOnGround);
    engine::Field(v, "_firstCollisionParticle", _firstCollisionParticle);
    engine::Field(v, "_holder", _holder);
    engine::Field(v, "_holderLocalPosition", _holderLocalPosition);
    engine::Field(v, "_holderLocalRotation", _holderLocalRotation);
    engine::Field(v, "_blockIcons", _blockIcons);
    engine::Field(v, "_blockMovement", _blockMovement);
    engine::Field(v, "_hitPointProjectors", _hitPointProjectors);
    engine::Field(v, "_visualForProjector", _visualForProjector);
    engine::Field(v, "_zones", _zones);
    engine::Field(v, "_makeStaticAfterSet", _makeStaticAfterSet);
    engine::Field(v, "_perfectDistance", _perfectDistance);
}

// A level start copies every block of the level.
void BuildBlock::CopyDataFrom(const BuildBlock& from, const engine::ObjectRemap& remap) {
    using engine::CopyRef, engine::CopyRefs;
    // Copies the same fields that Reflect lists, so a field added there belongs here too. Running
    // state such as the body, the throw flags and the rating limits is not copied; the new block
    // gathers its own through OnEnable, Init and ThrowBlock.
    _buildBlockType = from._buildBlockType;
    _isNeedXAlign = from._isNeedXAlign;
    _isNeedYAlign = from._isNeedYAlign;
    _isNeedZAlign = from._isNeedZAlign;
    _perfectType = from._perfectType;
    _isNeedDetectDeathOnGround = from._isNeedDetectDeathOnGround;
    CopyRef(from._firstCollisionParticle, _firstCollisionParticle, remap);
    CopyRef(from._holder, _holder, remap);
    _holderLocalPosition = from._holderLocalPosition;
    _holderLocalRotation = from._holderLocalRotation;
    CopyRefs(from._blockIcons, _blockIcons, remap);
    _blockMovement = from._blockMovement;
    CopyRefs(from._hitPointProjectors, _hitPointProjectors, remap);
    CopyRefs(from._visualForProjector, _visualForProjector, remap);
    CopyRefs(from._zones, _zones, remap);
    CopyRefs(from._makeStaticAfterSet, _makeStaticAfterSet, remap);
    _perfectDistance = from._perfectDistance;
}

engine::Mesh* BuildBlock::Holder() const {
    return _holder.Get();
}
engine::Rigidbody* BuildBlock::Body() const {
    return _body.Get();
}

engine::Sprite* BuildBlock::BlockIcon() const {
    if (_blockIcons.empty()) return nullptr;
    const DataContainer* data = GameManager::Data();
    const int count = static_cast<int>(_blockIcons.size());
    // Wraps the background number onto the icons: with 4 icons, background 6 picks icon 2, and -1
    // leaves a remainder of -1 that becomes 3. Without data the first icon is used.
    int k = (data ? data->BackgroundIndex() : 0) % count;
    if (k < 0) k += count;
    return _blockIcons[static_cast<size_t>(k)].Get();
}

void BuildBlock::ChangeIcons(std::vector<engine::Ref<engine::Sprite>> icons) {
    _blockIcons = std::move(icons);
}

// LastCenter blocks aim at the current level's centre point, looked up on each call; the others
// aim at the point given to SelectedBlock. When there is no point the result is false and out is
// left untouched, so callers must test the result first.
bool BuildBlock::TargetPoint(engine::Vec3& out) const {
    const engine::Transform* point = nullptr;
    if (_perfectType == PerfectType::LastCenter) {
        const Level* level = GameManager::CurrentLevel();
        point = level ? level->CenterizePoint() : nullptr;
    } else {
        point = _perfectPoint.Get();
    }
    if (!point) return false;
    out = point->Position();
    return true;
}

engine::Color BuildBlock::ZoneColor(float distance, float perfectDistance) {
    // With a perfect distance of 2 the colour is fully red from 7 on, and a distance of 3.5 gives
    // the even mix of green and red.
    const float redAt = kZoneRedAt * perfectDistance;
    // Without a positive perfect distance only an exact hit is green.
    const float t =
        redAt > 0 ? engine::Clamp(distance, 0, redAt) / redAt : (distance > 0 ? 1.0f : 0.0f);
    return engine::Lerp(kGreen, kRed, t);
}

BuildRate BuildBlock::RateFor(float distance, const BuildRateInfo& rateInfo) {
    // Both limits are exclusive. With limits of 0.5 (good) and 0.2 (perfect), 0.1 is PERFECT, 0.2
    // is GOOD and 0.5 is BAD. The negated test also turns a NaN distance into BAD.
    if (!(distance < rateInfo.goodBuildRate)) return BuildRate::BAD;
    return distance < rateInfo.perfectBuildRate ? BuildRate::PERFECT : BuildRate::GOOD;
}

void BuildBlock::Init(const BuildRateInfo& rateInfo) {
    _rateInfo = rateInfo;
    // Replaces the scene-set value, so the zone colours are scaled by the same perfect limit that
    // rates the landing.
    _perfectDistance = rateInfo.perfectBuildRate;
}

void BuildBlock::OnEnable() {
    // The found body marks the set-up as done. A second run would multiply the projector sizes
    // again and record the IgnoreProjector layer as the visuals' starting layer.
    if (_body) return;
    _body = GetComponent<engine::Rigidbody>();
    if (!_body) GetWorld().Log().Warning("BuildBlock '" + Owner().Name() + "' has no Rigidbody");
    // A layer number, used as it is for the visuals and as a bit (1u << ignoreLayer) in the
    // projectors' mask.
    const int ignoreLayer = engine::NameToLayer("IgnoreProjector");
    for (const engine::Ref<engine::SceneObject>& visual : _visualForProjector) {
        // Keep the slots in step with _visualForProjector, empty entries included.
        _startLayersVisuals.push_back(visual ? visual->Layer() : 0);
        if (visual) visual->SetLayer(ignoreLayer);
    }
    GameManager* game = GameManager::Instance();
    const float far =
        game && game->GameplayController() ? game->GameplayController()->ProjectorsFar() : 10.0f;
    const float scaleX = GetTransform().LossyScale().x;
    for (const engine::Ref<engine::Projector>& projector : _hitPointProjectors) {
        if (!projector) continue;
        projector->Owner().SetActive(true);
        projector->SetFarClipPlane(far);
        // An orthographic size does not follow the object's scale by itself: a size of 2 on a
        // block of world scale 1.5 becomes 3.
        projector->SetOrthographicSize(projector->OrthographicSize() * scaleX);
        // The marks fall on what lies below, never on the block's own visuals.
        projector->SetIgnoreLayers(projector->IgnoreLayers() | (1u << ignoreLayer));
    }
}

void BuildBlock::OnStart() {
    GameManager* game = GameManager::Instance();
    BackgroundController* backgrounds = game ? game->BackgroundController() : nullptr;
    BackgroundData* background = backgrounds ? backgrounds->CurrentBackgroundData() : nullptr;
    // With no background in force the renderers keep the look they were made with.
    if (!background) return;
    std::vector<engine::MeshRenderer*> renderers;
    Owner().GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) background->UpdateBuildBlock(*renderer);
}

void BuildBlock::OnTick() {
    if (!InGameplay()) return;
    // Ends at the first contact of any kind, which can come before the throw.
    if (!_isFirstGroundCollision) KeepProjectorsDown();
    if (_isFreeFalling && (_isNeedXAlign || _isNeedYAlign || _isNeedZAlign))
        AlignWhileFalling(GetWorld().GetTime().DeltaTime());
    // Landing does not clear _isThrowedBlock, so a block that has landed and is later knocked over
    // still loses the level.
    if (_isThrowedBlock && IsDeathBlock()) {
        Lose(GetWorld(), Owner(), "tilted");
        // Lose has just changed the state, so the rest of the tick is skipped once play is over.
        if (!InGameplay()) return;
    }
    // The first zone stands for all of them, since SetActiveZone switches them together.
    if (_isMovementBlock && !_zones.empty() && _zones[0] && _zones[0]->Owner().ActiveSelf())
        ColorZones();
}

void BuildBlock::KeepProjectorsDown() {
    for (const engine::Ref<engine::Projector>& projector : _hitPointProjectors) {
        if (!projector) continue;
        engine::Transform& t = projector->GetTransform();
        const engine::Vec3 angles = t.EulerAngles();
        // Sets the world rotation, so the projectors keep pointing straight down however the block
        // is turned; their other two angles are kept.
        t.SetRotation(engine::Euler(90, angles.y, angles.z));
    }
}

void BuildBlock::AlignWhileFalling(float deltaTime) {
    engine::Transform& t = GetTransform();
    const engine::Vec3 angles = t.LocalEulerAngles();
    // An axis that needs no alignment takes its present angle as target, so only the marked axes
    // are drawn to 0. Each tick covers a share of what remains: 0.12 of it for a tick of 0.02 s,
    // and the whole from about 0.167 s on.
    const engine::Vec3 target(_isNeedXAlign ? 0 : angles.x, _isNeedYAlign ? 0 : angles.y,
                              _isNeedZAlign ? 0 : angles.z);
    // Clamped: a long frame must not turn the block past its target.
    t.SetLocalRotation(engine::Lerp(t.LocalRotation(), engine::Euler(target), deltaTime * 6));
}

void BuildBlock::ColorZones() {
    engine::Vec3 target;
    if (!TargetPoint(target)) return;
    // Uses the centre of mass where there is a body; HitedBlock measures the landing from the
    // transform's position.
    const engine::Vec3 center = _body ? _body->WorldCenterOfMass() : GetTransform().Position();
    const engine::Color color = ZoneColor(HorizontalDistance(center, target), _perfectDistance);
    for (const engine::Ref<engine::SpriteRenderer>& zone : _zones)
        if (zone)
            if (engine::Material* material = zone->GetMaterial()) material->SetMainColor(color);
}

bool BuildBlock::IsDeathBlock() const {
    const engine::Transform& t = GetTransform();
    // The answer is reused until the transform changes, which spares a resting block the angle
    // work on each tick. The angles at the throw are not part of this key, so ThrowBlock must
    // clear the stored answer when it records new ones.
    if (_tiltChecked.transform == &t && _tiltChecked.version == t.ChangeVersion())
        return _tiltChecked.dead;
    const engine::Vec3 now = t.EulerAngles();
    bool dead = false;
    // Each axis is compared with its own angle at the throw, not with upright, so a block thrown
    // at a slant is not lost for that slant. The first axis past kDeathAngle settles it.
    for (int axis = 0; axis < 3 && !dead; ++axis)
        dead = engine::DeltaAngle(_startRotation[axis], now[axis]) > kDeathAngle;
    _tiltChecked = {&t, t.ChangeVersion(), dead};
    return dead;
}

void BuildBlock::SetActiveZone(bool active, bool isInst) {
    // Stays null for an instant switch; the loop leaves each zone before reaching the tween code
    // in that case.
    engine::TweenManager* tweens = isInst ? nullptr : &engine::Tweens::Of(GetWorld());
    for (const engine::Ref<engine::SpriteRenderer>& zone : _zones) {
        if (!zone) continue;
        zone->Owner().SetActive(active);
        if (isInst) continue;
        engine::Material* material = zone->GetMaterial();
        if (!material) continue;
        // Stops a fade still running on this zone, or two tweens would write the same alpha. It is
        // found by its target, which is why the new tween names the zone as target below.
        tweens->KillAll(*zone);
        material->SetMainColor(engine::Color(1, 0, 0, active ? 0.0f : 1.0f));
        // The fade can outlive the zone. The captured material is a plain pointer, so both
        // callbacks touch it only after the owner proves to be still there.
        engine::Ref<engine::SpriteRenderer> owner = zone;
        tweens
            ->To([owner, material] { return owner ? material->GetMainColor().a : 0.0f; },
                 [owner, material](float alpha) {
                     if (!owner) return;
                     engine::Color c = material->GetMainColor();
                     c.a = alpha;
                     material->SetMainColor(c);
                 },
                 active ? 1.0f : 0.0f, 0.3f)
            .SetTarget(zone.Get());
    }
}

void BuildBlock::SelectedBlock(engine::Transform* perfectPoint) {
    // May be null: then, except for LastCenter blocks, the zones are not coloured and the landing
    // is not rated.
    _perfectPoint = perfectPoint;
    SetActiveZone(true, false);
}

void BuildBlock::ThrowBlock() {
    // Taken before physics gets the body, as this is the attitude that IsDeathBlock measures tilt
    // against.
    _startRotation = GetTransform().EulerAngles();
    _tiltChecked = {};
    _isMovementBlock = false;
    _isThrowedBlock = true;
    if (_body) {
        // The constraint is in place before the body stops being kinematic, so the fall starts
        // with X rotation already locked. HitedBlock lifts it on landing.
        _body->SetConstraints(engine::kFreezeRotationX);
        _body->SetKinematic(false);
        // Continuous detection keeps a fast block from passing through a thin collider between two
        // physics steps.
        _body->SetContinuous(true);
    }
    // Arms both the alignment in OnTick and the landing in OnContactBegin; HitedBlock clears it.
    _isFreeFalling = true;
    DisableProjectors();
    SetActiveZone(false, false);
}

void BuildBlock::DisableProjectors() {
    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    tweens
        .VirtualFloat(1, 0, 0.2f,
                      [this](float value) {
                          for (const auto& projector : _hitPointProjectors)
                              if (projector)
                                  projector->SetFarClipPlane(
                                      engine::LerpUnclamped(projector->FarClipPlane(), 0, value));
                      })
        .SetEase(engine::kDefaultEase)
        .SetTarget(this)
        .OnComplete([this] {
            // The projectors go off before the visuals return to their own layers, so no mark can
            // fall on the block itself.
            for (const auto& projector : _hitPointProjectors)
                if (projector) projector->Owner().SetActive(false);
            // Slots pair up by position with those recorded in OnEnable; the second limit covers a
            // list that has grown since then.
            for (size_t i = 0; i < _visualForProjector.size() && i < _startLayersVisuals.size();
                 ++i)
                if (_visualForProjector[i])
                    _visualForProjector[i]->SetLayer(_startLayersVisuals[i]);
        });
}

void BuildBlock::OnContactBegin(const engine::Collision&) {
    // Two separate flags: the particle plays once, at the first contact ever, while a landing
    // needs a contact during free fall. A block that brushes something before its throw has used
    // up the particle but can still land.
    if (!_isFirstGroundCollision) {
        _isFirstGroundCollision = true;
        if (_firstCollisionParticle) _firstCollisionParticle->Play();
    }
    if (_isFreeFalling) HitedBlock();
}

void BuildBlock::HitedBlock() {
    GameManager* game = GameManager::Instance();
    if (game && game->ProgressBar()) game->ProgressBar()->FillingNextElement();
    if (game && game->BlocksQueue()) game->BlocksQueue()->NextBlock(0.3f);
    Level* level = GameManager::CurrentLevel();
    if (level && level->BuildingEnviroment())
        level->BuildingEnviroment()->EnableBuildingEnvironment(level->CountNotUsedBlocksOnLevel());

    if (_perfectType != PerfectType::Nan) {
        engine::Vec3 target;
        if (TargetPoint(target)) {
            const float distance = HorizontalDistance(target, GetTransform().Position());
            const BuildRate rate = RateFor(distance, _rateInfo);
            // GOOD counts too, so both better ratings snap the block to its target. Without a
            // rating the flag keeps its earlier value.
            _isPerfectHit = rate != BuildRate::BAD;
            if (_rateInfo.onBuildRate) _rateInfo.onBuildRate(RateUiInfo(rate, &GetTransform()));
            if (GameAudio* audio = GameAudio::Instance()) audio->PlayLanding(rate);
            TraceGameEvent(GetWorld(), "block_landed",
                           {{"block", Owner().Name()},
                            {"rating", engine::EnumToString(rate)},
                            {"distance", distance}});
        } else {
            GetWorld().Log().Warning("BuildBlock '" + Owner().Name() +
                                     "': no target point to rate the landing against");
        }
    } else {
        TraceGameEvent(GetWorld(), "block_landed", {{"block", Owner().Name()}});
        // No rating is passed, as a block of type Nan has no target to be measured against.
        if (GameAudio* audio = GameAudio::Instance()) audio->PlayLanding(std::nullopt);
    }

    if (_body) {
        // Frees the rotation that ThrowBlock locked and removes the spin, so the block settles
        // from rest. This comes before PerfectHit, which may take the body away from physics.
        _body->SetConstraints(engine::kConstraintNone);
        _body->SetAngularVelocity(engine::Vec3(0));
    }
    if (_isPerfectHit) PerfectHit();
    // Tested afresh, because the calls above, the rating callback among them, may have ended play.
    if (InGameplay())
        for (const engine::Ref<engine::Rigidbody>& body : _makeStaticAfterSet)
            if (body) body->SetKinematic(true);
    // From here on further contacts are no landing and the falling alignment stops.
    _isFreeFalling = false;
    RecentreIfMarked();
}

void BuildBlock::RecentreIfMarked() {
    GameManager* game = GameManager::Instance();
    GameplayController* controller = game ? game->GameplayController() : nullptr;
    Crane* crane = controller ? controller->Crane() : nullptr;
    const StructContainer* container = crane ? crane->CurrentStructContainer() : nullptr;
    // A container implies that the crane and controller were found as well, so neither is tested
    // again below. Only the block whose own object carries the mark goes on.
    if (!container || !container->CentrizeAfterSetObject ||
        &container->CentrizeAfterSetObject->Owner() != &Owner())
        return;
    // Recorded even when the container asks for no camera move.
    if (Level* level = GameManager::CurrentLevel()) level->SetLastFloor(&GetTransform());
    if (!container->IsNeedMoveCamera) return;
    controller->NextStruct();
    // The crane goes above the block as it stands now, while a snap begun by PerfectHit is still
    // under way. A block at height 4 with an offset of 10 sends it to 14.
    crane->CentrizeHeadBlock(
        GetTransform().Position() + engine::Vec3(0, controller->CraneMovementOffset(), 0), 0.3f);
}

void BuildBlock::PerfectHit() {
    engine::Vec3 snap;
    const engine::Transform* perfectPoint = _perfectPoint.Get();
    if (!TargetPoint(snap)) return;
    // Kinematic during the snap, or gravity and contacts would work against the tweens. This
    // follows the target test, so a block without a target stays with physics.
    if (_body) _body->SetKinematic(true);
    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    engine::Transform& t = GetTransform();
    // Brings the block upright and keeps its heading.
    engine::TweenRotation(tweens, t, engine::Vec3(0, t.EulerAngles().y, 0), 0.2f);
    engine::TweenPosition(tweens, t, engine::Axis::X, snap.x, 0.2f);
    engine::TweenPosition(tweens, t, engine::Axis::Z, snap.z, 0.2f);
    float duration = 0.2f;
    if (_perfectType != PerfectType::LastCenter && perfectPoint) {
        // The height tween takes 0.2 s per unit of the full distance, height included: 3 units
        // take 0.6 s.
        duration = 0.2f * engine::Distance(t.Position(), perfectPoint->Position());
        // The height is matched in world space, so a level placed above the ground snaps right.
        if (_perfectType == PerfectType::Pivot)
            engine::TweenPosition(tweens, t, engine::Axis::Y, perfectPoint->Position().y, duration);
    }
    // Waits for the slowest tween. At a distance of 0.5 the height needs 0.1 s, but the turn and
    // the sideways moves need 0.2 s, hence the lower limit.
    tweens.DelayedCall(engine::Clamp(duration, 0.2f, 9999.0f), [this] { EndSnap(); })
        .SetTarget(this);
}

void BuildBlock::EndSnap() {
    if (!_body) return;
    // Speed left from the fall must not return when physics takes over. The body is then put where
    // the tweens left the transform, before it is released.
    _body->SetVelocity(engine::Vec3(0));
    _body->SetAngularVelocity(engine::Vec3(0));
    _body->SetPosition(GetTransform().Position());
    // After a win or loss the block stays kinematic, held where it snapped.
    if (InGameplay()) _body->SetKinematic(false);
}

void BuildBlock::OnContactStay(const engine::Collision& collision) {
    if (!InGameplay() || !_isNeedDetectDeathOnGround) return;
    if (!collision.other || !collision.other->CompareTag("Ground")) return;
    // Counts physics steps in contact with the ground, added up over separate touches, since
    // nothing here resets the counter. The level is lost on the first step beyond
    // kGroundStepsAllowed, and the state test above then ends the counting.
    if (++_groundGameOverCounter > kGroundStepsAllowed) Lose(GetWorld(), Owner(), "on_ground");
}

}  // namespace game
