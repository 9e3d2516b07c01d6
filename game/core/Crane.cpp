/*
 * Drives the crane as a cycle of tweens and three flags polled in OnTick. SetNextBlock picks a
 * structure and TakeBlock hangs its next block on the head, then SwingIn, SetMovemHead and
 * StartBlockMovementOnPath hand over to one another through tween callbacks, with WalkFrom closing
 * the walking loop. ThrowBlock breaks that loop and starts the settling wait, whose end raises
 * _isNeedSpawnObject and so leads back to SetNextBlock. That flag is raised only after a throw, so
 * the first block of a level needs a direct call to SetNextBlock. ResetCrane must stop timers,
 * head tweens and flags together, because one left over would restart the cycle.
 */
#include "game/core/Crane.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/BuildBlock.h"
#include "game/core/BuildStruct.h"
#include "game/core/CheatManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameTrace.h"
#include "game/core/GameplayController.h"
#include "game/core/Level.h"
#include "game/core/PathWalk.h"
#include "game/core/WorldManager.h"
#include "game/interior/FurnituresController.h"
#include "game/services/GameAudio.h"

namespace game {

using Enums::GameStateType;

namespace {

// Also false while there is no GameManager, which keeps the crane idle instead of failing.
bool InGameplay() {
    GameManager* game = GameManager::Instance();
    return game && game->CurrentGameState() == GameStateType::Gameplay;
}

GameplayController* Controller() {
    GameManager* game = GameManager::Instance();
    return game ? game->GameplayController() : nullptr;
}

}  // namespace

void Crane::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_rope", _rope);
    engine::Field(v, "_ropeStartPoint", _ropeStartPoint);
    engine::Field(v, "_ropeEndPoint", _ropeEndPoint);
    engine::Field(v, "_endArrow", _endArrow);
    engine::Field(v, "_buildBlockHeader", _buildBlockHeader);
    engine::Field(v, "_blockHolderMesh", _blockHolderMesh);
    // This key has no leading underscore, unlike its member and the other keys here.
    engine::Field(v, "radius", _radius);
    engine::Field(v, "_arrowFollowingPoint", _arrowFollowingPoint);
    engine::Field(v, "_rootArrow", _rootArrow);
    engine::Field(v, "_arrowSections", _arrowSections);
    engine::Field(v, "_delayForHardSetNextBlock", _delayForHardSetNextBlock);
    engine::Field(v, "_sizeUpperArrow", _sizeUpperArrow);
    engine::Field(v, "_movementBlockDatas", _movementBlockDatas);
}

// Tests the level reference, not the pointer, because a raw pointer cannot tell that the level
// owning its target was destroyed.
StructContainer* Crane::CurrentStructContainer() const {
    return _containersLevel ? _currentStructContainer : nullptr;
}

BlockContainer* Crane::CurrentBlockContainer() const {
    return _containersLevel ? _currentBlockContainer : nullptr;
}

// A missing end gives 0, which leaves the rope length out of the pivot height in TakeBlock.
float Crane::DistanceBetweenRopeStartAndFollowPoint() const {
    if (!_ropeStartPoint || !_arrowFollowingPoint) return 0;
    return engine::Distance(_ropeStartPoint->Position(), _arrowFollowingPoint->Position());
}

// Takes the point cap units straight down and pulls it back to within _radius of p, so the smaller
// of the two wins. With _radius 12, a cap of 10 hangs 10 below p and a cap of 20 hangs 12 below.
engine::Vec3 Crane::RestPointUnder(const engine::Vec3& p, float cap) const {
    return GameManager::GetPositionByRadius(p + engine::Vec3(0, -cap, 0), p, _radius);
}

// Without a rope start the rest point is measured from the world origin.
engine::Vec3 Crane::HeadRestUnderRope(float cap) const {
    return RestPointUnder(_ropeStartPoint ? _ropeStartPoint->Position() : engine::Vec3(0), cap);
}

// A head without a parent has equal local and world positions, so the point passes through
// unchanged.
engine::Vec3 Crane::GetHeadLocalFromWorldPosition(const engine::Vec3& world) const {
    const engine::Transform* parent = _buildBlockHeader ? _buildBlockHeader->Parent() : nullptr;
    return parent ? parent->InverseTransformPoint(world) : world;
}

void Crane::OnTick() {
    if (_buildBlockHeader && _ropeStartPoint) {
        const engine::Vec3 hang = _buildBlockHeader->Position() - _ropeStartPoint->Position();
        // A direction needs some length: below about 1e-6 units the old rotation stays.
        // LookRotation points the forward axis down the rope, and the 270 degree turn about X then
        // brings the head's up axis back towards the rope start.
        if (engine::SqrMagnitude(hang) > 1e-12f)
            _buildBlockHeader->SetRotation(engine::LookRotation(hang, engine::vec3::Right) *
                                           engine::AngleAxis(270, engine::vec3::Right));
    }
    // The head keeps following the rope in any state; spawning and settling belong to play alone.
    if (!InGameplay()) return;
    // Tested before the settling check, so blocks found at rest in this tick bring the next block
    // in the following one.
    if (_isNeedSpawnObject && !_isWaitStopingBlocks) SetNextBlock();
    if (_isWaitStopingBlocks && BlocksAtRest()) {
        // The time limit is still running when blocks settle early. Left alive, it would raise the
        // request again later and put a second block on an occupied head.
        WaitNextBlock.Kill();
        _isNeedSpawnObject = true;
        _isWaitStopingBlocks = false;
    }
}

// Covers the blocks taken since the last reset, not just the latest, so an older one that still
// wobbles delays the next block too. Destroyed blocks and blocks without a body are passed over,
// and an empty list counts as at rest.
bool Crane::BlocksAtRest() const {
    for (const engine::Ref<BuildBlock>& block : _settedBlocks) {
        engine::Rigidbody* body = block ? block->Body() : nullptr;
        if (body && engine::Magnitude(body->Velocity()) >= kRestSpeed) return false;
    }
    return true;
}

// Poses the arm before reading the rope ends, so that ends carried by the arm are drawn where they
// are now. Without a rope the arm is not updated here either.
void Crane::OnLateTick() {
    if (!_rope) return;
    UpdateCraneArrow();
    // Indices 0 and 1 are written below, so a shorter line is grown first.
    if (_rope->PositionCount() < 2) _rope->SetPositionCount(2);
    if (_ropeStartPoint) _rope->SetPosition(0, _ropeStartPoint->Position());
    if (_ropeEndPoint) _rope->SetPosition(1, _ropeEndPoint->Position());
}

// Aims the arm at the following point in two parts, yaw on the root and pitch on the first
// section, then slides the later sections out until the distance is covered.
void Crane::UpdateCraneArrow() {
    if (!_arrowFollowingPoint || !_rootArrow || _arrowSections.empty() ||
        !_arrowSections[0].Arrow) {
        // This runs in every late tick, so the flag keeps the warning from flooding the log.
        if (!_warnedArm)
            GetWorld().Log().Warning("Crane '" + Owner().Name() +
                                     "': the arm needs _arrowFollowingPoint, _rootArrow and a "
                                     "first section; it stays still");
        _warnedArm = true;
        return;
    }
    const engine::Transform& follow = *_arrowFollowingPoint;
    // The arm aims above the following point, along that point's own up axis, not the world's.
    const engine::Vec3 aim = follow.Position() + follow.Up() * _sizeUpperArrow;
    const engine::Vec3 look = aim - _rootArrow->Position();
    if (engine::SqrMagnitude(look) > 1e-12f) {
        const engine::Vec3 angles =
            engine::EulerAngles(engine::LookRotation(look, engine::vec3::Up));
        // The root takes the yaw alone and so stays upright.
        _rootArrow->SetRotation(engine::Euler(0, angles.y, 0));
        engine::Transform& first = *_arrowSections[0].Arrow;
        // Read after the root has turned, so a first section parented to it keeps the yaw it has
        // just gained. Its own yaw and roll are then written back with the new pitch.
        const engine::Vec3 own = first.EulerAngles();
        first.SetRotation(engine::Euler(angles.x, own.y, own.z));
    }
    // Distance still to be covered. For a distance of 10 and sizes 4, 3 and 5, the first section
    // accounts for 4, leaving 6; the second slides out 3 and the third the last 3 of its possible
    // 5. Sections after that go to 0, and any distance beyond the total size stays uncovered.
    float reach = engine::Distance(_arrowSections[0].Arrow->Position(), follow.Position());
    if (_arrowSections.size() >= 2) {
        reach -= _arrowSections[0].Size;
        const float scaleX = GetTransform().LocalScale().x;
        for (size_t i = 1; i < _arrowSections.size(); ++i) {
            engine::Transform* section = _arrowSections[i].Arrow.Get();
            // An empty slot uses up none of the reach, so the next section takes over its share.
            if (!section) continue;
            engine::Vec3 local = section->LocalPosition();
            if (reach > 0) {
                // A negative size is read as 0, which keeps the upper bound of the clamp from
                // falling below the lower one.
                const float extent =
                    engine::Clamp(reach, 0, std::max(_arrowSections[i].Size, 0.0f));
                reach -= extent;
                // The extent is in world units while the position is local: at a crane scale of 2,
                // an extent of 3 becomes 1.5. The x scale is applied to z, so a uniform scale is
                // presumed. A scale of 0 skips the division.
                local.z = scaleX != 0 ? extent / scaleX : extent;
            } else {
                local.z = 0;
            }
            section->SetLocalPosition(local);
        }
    }
    // Copies the root's rotation, not the first section's, so the arm's pitch does not tilt the
    // end piece.
    if (_endArrow) _endArrow->SetRotation(_rootArrow->Rotation());
}

// Hands out one block, or declares the win when the level has no further structure.
void Crane::SetNextBlock() {
    if (!InGameplay()) return;
    Level* level = GameManager::CurrentLevel();
    if (!level || !_buildBlockHeader) {
        // Returning here leaves a raised request as it is, so OnTick tries again in the next tick.
        GetWorld().Log().Error(level
                                   ? "Crane '" + Owner().Name() + "': _buildBlockHeader is not set"
                                   : std::string("Crane: SetNextBlock without a current level"));
        return;
    }
    // The cached containers belong to the level they came from. They are dropped before their
    // first use when the level has changed, since reading them would follow dangling pointers.
    if (_containersLevel.Get() != level) {
        _currentStructContainer = nullptr;
        _currentBlockContainer = nullptr;
        _containersLevel = level;
    }
    StructContainer* current = _currentStructContainer;
    // A structure that yields no block is finished at once and the next one is tried.
    while (true) {
        // A structure with blocks left is kept. On the first call there is no current one, so
        // nothing is finished and the first structure is fetched.
        if (!(current && current->BuildStruct && current->BuildStruct->IsHasNextBlock())) {
            if (current) FinishStruct(*current);
            current = level->GetNextStruct();
            _currentStructContainer = current;
            if (!current) {
                // Win is entered inside this call. A request still raised does no harm: OnTick
                // ignores it outside play, and ResetCrane lowers it when TapToStart is entered.
                GameManager::Instance()->SetCurrentGameState(GameStateType::Win);
                return;
            }
            // The last floor moves only for a container that names a centring transform; the
            // camera additionally needs IsNeedMoveCamera.
            if (current->CentrizeAfterGettingStruct) {
                level->SetLastFloor(current->CentrizeAfterGettingStruct.Get());
                if (current->IsNeedMoveCamera)
                    if (GameplayController* controller = Controller()) controller->NextStruct();
            }
        }
        if (TakeBlock(*level)) break;
        // Finishing and furnishing may have changed the state (nothing else does here), but keep
        // the rule that nothing moves on outside play.
        if (!InGameplay()) return;
        // One unusable block does not end a structure that has more; it is asked again. Otherwise
        // the next round finds it exhausted, finishes it and fetches another.
        if (current->BuildStruct && current->BuildStruct->IsHasNextBlock()) continue;
        GetWorld().Log().Warning("Crane: a structure of level '" + level->Owner().Name() +
                                 "' has no block to hand out; it is skipped");
    }
    // Reached only with a block on the head, so the request stays open until it is really met.
    _isNeedSpawnObject = false;
}

// The environments at the end are switched on even for a container without a structure, which has
// no furniture, sound or trace event.
void Crane::FinishStruct(StructContainer& finished) {
    if (BuildStruct* structure = finished.BuildStruct.Get()) {
        if (structure->BuildStructType() != Enums::BuildStructType::Roof)
            structure->GenerateFurniture(finished.SpawnRoomsPoints, structure->BuildStructType());
        if (GameAudio* audio = GameAudio::Instance()) audio->PlayStructureFinished();
        TraceGameEvent(GetWorld(), "structure_finished",
                       {{"structure", structure->Owner().Name()},
                        {"type", engine::EnumToString(structure->BuildStructType())}});
    }
    for (const auto& environment : finished.EnableEnvironments)
        if (environment) environment->StartEnvironmentEnable(0.01f);
}

// Needs a current container and a head, both checked by SetNextBlock. It returns false before
// anything is hung on the head or recorded, so the caller can simply try again.
bool Crane::TakeBlock(Level& level) {
    StructContainer& container = *_currentStructContainer;
    BuildStruct* structure = container.BuildStruct.Get();
    if (!structure) return false;
    engine::Transform& head = *_buildBlockHeader;
    const engine::Vec3 headAngles = head.EulerAngles();
    const engine::Vec3 structAngles = structure->GetTransform().EulerAngles();
    // The structure takes over the head's pitch and roll but keeps its own yaw. This comes before
    // the block is parented to the head, so that a block turning with its structure has no
    // differing tilt mixed into the local yaw read below.
    structure->GetTransform().SetRotation(
        engine::Euler(headAngles.x, structAngles.y, headAngles.z));

    BlockContainer* blockContainer = structure->GetNextBlock();
    _currentBlockContainer = blockContainer;
    BuildBlock* block = blockContainer ? blockContainer->Block.Get() : nullptr;
    if (!block) return false;
    block->SetPerfectPoint(blockContainer->CraneArrowCenter.Get());
    block->SetActiveZone(true, false);
    // Recorded while still hanging, so the block is already in the list when settling is checked
    // after the throw.
    _settedBlocks.emplace_back(block);
    level.AddNewBlock(*block);

    // Keeps physics from pulling the block off the head while tweens carry it.
    if (engine::Rigidbody* body = block->Body()) body->SetKinematic(true);
    engine::Transform& blockTransform = block->GetTransform();
    // Keeping the world pose lets the block's yaw survive the change of parent. Its position and
    // tilt are then reset to the head's, leaving the yaw as the one difference.
    blockTransform.SetParent(&head, true);
    blockTransform.SetLocalPosition(engine::Vec3(0));
    blockTransform.SetLocalRotation(engine::Euler(0, blockTransform.LocalEulerAngles().y, 0));

    if (_blockHolderMesh) {
        _blockHolderMesh->SetSharedMesh(block->Holder());
        _blockHolderMesh->GetTransform().SetLocalPosition(block->HolderLocalPosition());
        _blockHolderMesh->GetTransform().SetLocalRotation(
            engine::Euler(block->HolderLocalRotation()));
    }

    // The centre comes from the block's own container first, then from the level, and last from
    // the origin.
    engine::Vec3 center{0};
    if (blockContainer->CraneArrowCenter)
        center = blockContainer->CraneArrowCenter->Position();
    else if (level.CenterizePoint())
        center = level.CenterizePoint()->Position();
    else
        GetWorld().Log().Warning("Crane: block '" + block->Owner().Name() +
                                 "' has no CraneArrowCenter and the level no CenterizePoint; "
                                 "its path centres on the origin");
    std::vector<engine::Vec3> path =
        GameManager::GetPointsMovement(center, level.Radius(), block->BlockMovement());

    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    if (_arrowFollowingPoint) {
        // On a three-point path the arm stands over the centre. On a two-point path it stands a
        // quarter of the way towards the start: centre x 0 and start x -4 give -1.
        const engine::Vec3 target =
            path.size() == 3 ? center : path[1] + (path[0] - path[1]) * 0.25f;
        // X and Z have separate tweens so that the point's height is left alone.
        engine::TweenPosition(tweens, *_arrowFollowingPoint, engine::Axis::X, target.x, 0.3f)
            .SetEase(engine::Ease::InOutSine);
        engine::TweenPosition(tweens, *_arrowFollowingPoint, engine::Axis::Z, target.z, 0.3f)
            .SetEase(engine::Ease::InOutSine);
    }

    GameplayController* controller = Controller();
    const float pivotHeight =
        controller ? controller->FollowPoint().y + controller->CraneMovementOffset() : 0;
    // The pivot stands above the centre by the controller's height plus the rope's length; without
    // a controller the rope length alone is its height.
    const engine::Vec3 pivot(center.x, pivotHeight + DistanceBetweenRopeStartAndFollowPoint(),
                             center.z);
    // Bends the flat path into an arc by pulling points beyond _radius towards the pivot. With the
    // pivot at (0, 12, 0) and radius 12, the centre (0, 0, 0) stays, while (-5, 0, 0) is 13 away
    // and moves to about (-4.6, 0.9, 0).
    for (engine::Vec3& point : path)
        point = GameManager::GetPositionByRadius(point, pivot, _radius);
    // Stored before SwingIn, which reads it at once; later walking steps read it again.
    _movementPath = std::move(path);
    SwingIn();
    return true;
}

// Blends the head's offset from its rest point, not its world position. It starts at the present
// offset and ends at the one from path centre to path start, taking slightly longer than the 0.3 s
// arm tweens.
void Crane::SwingIn() {
    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    engine::Transform& head = *_buildBlockHeader;
    // Stops a centring move left from the last throw, which would write the same position. The new
    // tween is targeted at the head too, so later KillAll calls can reach it.
    tweens.KillAll(head);
    const engine::Vec3 from = head.Position() - HeadRestUnderRope(20);
    const engine::Vec3 to = _movementPath[0] - _movementPath[1];
    tweens
        .VirtualFloat(0, 1, 0.301f,
                      [this, from, to](float value) {
                          // The rest point is computed anew at each step because the arm may be
                          // moving the rope start meanwhile.
                          _buildBlockHeader->SetPosition(HeadRestUnderRope(20) +
                                                         engine::LerpUnclamped(from, to, value));
                      })
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::UpdateType::Late)
        .SetTarget(&head)
        .OnComplete([this] { SetMovemHead(_movementPath); });
}

void Crane::SetMovemHead(const std::vector<engine::Vec3>& path) {
    if (!_buildBlockHeader || path.size() < 2) return;
    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    tweens.KillAll(*_buildBlockHeader);
    GameManager* game = GameManager::Instance();
    game::CheatManager* cheats = game ? game->CheatManager() : nullptr;
    // Auto-build skips the swing: the head goes straight to the centre point and throws by itself.
    if (cheats && cheats->IsAutoBuild()) {
        engine::TweenPosition(tweens, *_buildBlockHeader, path[1], 0.11f).OnComplete([this] {
            // Allowed only on arrival, so a throw requested during the approach is refused.
            _isCanThrowBlock = true;
            ThrowBlock();
        });
        return;
    }
    if (BlockContainer* container = CurrentBlockContainer(); container && container->Block)
        container->Block->SetIsMovementBlock(true);
    // Set here and not in SwingIn, so a block cannot be thrown before it reaches its path. It also
    // precedes the timing lookup, so a block that hangs still can be thrown.
    _isCanThrowBlock = true;
    if (GameAudio* audio = GameAudio::Instance()) audio->StartSwing();
    const MovementBlockData* data =
        PathWalk::FindData(_movementBlockDatas, static_cast<int>(path.size()));
    if (!data) {
        GetWorld().Log().Warning(
            "Crane '" + Owner().Name() + "': no _movementBlockDatas entry for " +
            std::to_string(path.size()) + "-point paths; the block hangs still");
        return;
    }
    // Index 0 is the path start, where SwingIn has just left the head.
    StartBlockMovementOnPath(path, data->MovementCurves, data->DelayWaitSteps, 0, 1);
}

// Makes one step and queues the next: the tween ends, the rest passes, and WalkFrom calls back
// here until something stops it. Curves and delays come from the caller, but the duration is
// looked up by point count and is 0 without an entry.
void Crane::StartBlockMovementOnPath(const std::vector<engine::Vec3>& path,
                                     const std::vector<engine::Ease>& movementLogic,
                                     const std::vector<float>& waitDelay, int currentMovementIndex,
                                     int movementDiraction) {
    if (!_buildBlockHeader || path.size() < 2) return;
    const MovementBlockData* data =
        PathWalk::FindData(_movementBlockDatas, static_cast<int>(path.size()));
    MovementBlockData timing;
    timing.CountPathPoint = static_cast<int>(path.size());
    timing.DurationMovement = data ? data->DurationMovement : 0;
    timing.MovementCurves = movementLogic;
    timing.DelayWaitSteps = waitDelay;
    const PathStep step = PathWalk::Step(path, timing, currentMovementIndex, movementDiraction);

    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    tweens.KillAll(*_buildBlockHeader);
    const int target = step.target;
    const int direction = step.direction;
    const float rest = step.rest;
    engine::TweenPosition(tweens, *_buildBlockHeader, path[static_cast<size_t>(target)],
                          step.duration)
        .SetEase(step.ease)
        .OnComplete([this, target, direction, rest] {
            // The pause is targeted at the crane, not the head, so stopping the head's tweens does
            // not cancel it; ThrowBlock and ResetCrane do so through this handle. Index and
            // direction are captured but the path is not, so later steps follow _movementPath.
            WaitNextMovement =
                engine::Tweens::Of(GetWorld())
                    .DelayedCall(
                        rest, [this, target, direction] { WalkFrom(target, direction); }, true)
                    .SetTarget(this);
        });
}

// Looks up path and timing afresh. A path emptied by a reset ends the walk here or at the size
// test in StartBlockMovementOnPath.
void Crane::WalkFrom(int index, int direction) {
    const MovementBlockData* data =
        PathWalk::FindData(_movementBlockDatas, static_cast<int>(_movementPath.size()));
    if (!data) return;
    StartBlockMovementOnPath(_movementPath, data->MovementCurves, data->DelayWaitSteps, index,
                             direction);
}

void Crane::ThrowBlock() {
    // The flag drops with the first throw and rises again when the next block is ready, so
    // repeated requests do nothing.
    if (!InGameplay() || !_isCanThrowBlock) return;
    // Must go first: a pause running out later would start another step and cut off the centring
    // below.
    WaitNextMovement.Kill();
    if (_ropeStartPoint) CentrizeHeadBlock(_ropeStartPoint->Position(), 0.3f);
    _isCanThrowBlock = false;

    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    // A block just released can be slow enough to pass as at rest, so settling is first checked
    // after 0.1 s.
    _waitThrowSettle = tweens
                           .DelayedCall(0.1f,
                                        [this] {
                                            _isWaitStopingBlocks = true;
                                            // Time limit for blocks that never come to rest. With
                                            // the default of 4 s the next block is requested at
                                            // most about 4.1 s after the throw.
                                            WaitNextBlock = engine::Tweens::Of(GetWorld())
                                                                .DelayedCall(
                                                                    _delayForHardSetNextBlock,
                                                                    [this] {
                                                                        _isNeedSpawnObject = true;
                                                                        _isWaitStopingBlocks =
                                                                            false;
                                                                    },
                                                                    true)
                                                                .SetTarget(this);
                                        })
                           .SetTarget(this);

    BlockContainer* container = CurrentBlockContainer();
    BuildBlock* block = container ? container->Block.Get() : nullptr;
    // The timers above are already running, so the cycle goes on even when there is no block to
    // release.
    if (!block) return;
    // Moves the block from the head to the level with its world pose kept; left on the head it
    // would be dragged along by the centring.
    if (Level* level = GameManager::CurrentLevel())
        block->GetTransform().SetParent(&level->GetTransform(), true);
    block->ThrowBlock();
    TraceGameEvent(GetWorld(), "block_thrown", {{"block", block->Owner().Name()}});
    if (GameAudio* audio = GameAudio::Instance()) {
        audio->StopSwing();
        audio->PlayRelease();
    }
}

void Crane::CentrizeHeadBlock(const engine::Vec3& lastArrowPosition, float duration) {
    if (!_buildBlockHeader) return;
    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    tweens.KillAll(*_buildBlockHeader);
    // The target is converted to local space once, so the head still ends up in the right place
    // relative to a parent that moves during the tween.
    engine::TweenLocalPosition(tweens, *_buildBlockHeader,
                               GetHeadLocalFromWorldPosition(RestPointUnder(lastArrowPosition, 10)),
                               duration)
        .SetEase(engine::Ease::Linear);
}

void Crane::ResetCrane() {
    WaitNextMovement.Kill();
    if (GameAudio* audio = GameAudio::Instance()) audio->StopSwing();
    _isNeedSpawnObject = false;
    _isCanThrowBlock = false;
    _isWaitStopingBlocks = false;
    // Drops the references only; the blocks themselves are not destroyed here.
    _settedBlocks.clear();
    WaitNextBlock.Kill();
    _waitThrowSettle.Kill();
    // Must come before the container pointers are cleared, since the block is found through them.
    // A hanging block is a child of the head, so removing the level would not remove it.
    if (BlockContainer* container = CurrentBlockContainer(); container && container->Block)
        GetWorld().DestroyImmediate(&container->Block->Owner());
    _currentStructContainer = nullptr;
    _currentBlockContainer = nullptr;
    _containersLevel = nullptr;
    _movementPath.clear();
    // The arm is posed first because the head's rest point below depends on the rope start, which
    // the arm may carry.
    UpdateCraneArrow();
    if (_buildBlockHeader) {
        // Stopped before placing the head, or a running tween would move it away again.
        engine::Tweens::Of(GetWorld()).KillAll(*_buildBlockHeader);
        _buildBlockHeader->SetLocalPosition(GetHeadLocalFromWorldPosition(HeadRestUnderRope(10)));
    }
}

}  // namespace game
