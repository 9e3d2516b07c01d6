/*
 * Runs one level from its structure list to its win or loss effect. Init supplies the rate info
 * that AddNewBlock hands to each block, so it has to come first. OnStart prepares the structures
 * and fills the crane, progress bar and block queue from them, after which GetNextStruct hands
 * them out one at a time. The two endings draw on different lists: DeconstructBuild pushes the
 * blocks registered through AddNewBlock, while BuildComplited gathers the blocks and static bodies
 * of all structures.
 */
#include "game/core/Level.h"

#include <algorithm>
#include <climits>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/BlocksQueue.h"
#include "game/core/BuildBlock.h"
#include "game/core/BuildStruct.h"
#include "game/core/Crane.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayController.h"
#include "game/interior/FurnituresController.h"
#include "game/interior/ProgressBar.h"

namespace game {

void Level::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_rotationPlatform", _rotationPlatform);
    engine::Field(v, "_structContainers", _structContainers);
    engine::Field(v, "_buildingEnviroment", _buildingEnviroment);
    engine::Field(v, "_cameraGroupFarmingSize", _cameraGroupFarmingSize);
    engine::Field(v, "CenterizePoint", _centerizePoint);
    engine::Field(v, "Radius", _radius);
}

FurnituresController* Level::BuildingEnviroment() const {
    return _buildingEnviroment.Get();
}

void Level::Init(const BuildRateInfo& rateInfo) {
    _rateInfo = rateInfo;
}

// Each structure goes through Init before its icons are read, and all of them before the crane is
// asked for its first block. The icons are joined in container order, which is the order the queue
// shows.
void Level::OnStart() {
    for (StructContainer& container : _structContainers) {
        if (!container.BuildStruct) {
            GetWorld().Log().Warning("Level '" + Owner().Name() +
                                     "': a structure container has no BuildStruct");
            continue;
        }
        container.BuildStruct->Init();
        const auto& icons = container.BuildStruct->BlocksIcons();
        _blocksQueue.insert(_blocksQueue.end(), icons.begin(), icons.end());
    }
    for (StructContainer& container : _structContainers)
        for (const auto& environment : container.EnableEnvironments)
            if (environment) environment->Owner().SetActive(false);

    GameManager* game = GameManager::Instance();
    if (!game) {
        GetWorld().Log().Error("Level '" + Owner().Name() + "': no GameManager in the scene");
        // Everything below needs the game manager, so without one the turntable and furniture also
        // keep the state they have in the template.
        return;
    }
    if (game->GameplayController() && game->GameplayController()->Crane())
        game->GameplayController()->Crane()->SetNextBlock();
    if (ProgressBar* progress = game->ProgressBar()) {
        // Stored numbers start at 0 and the counter at 1, so 0 shows as 1. The cap keeps the
        // addition from overflowing: a stored INT_MAX shows as INT_MAX.
        progress->SetLevelCounter(std::min(GameManager::CurrentLevelNumber(), INT_MAX - 1) + 1);
        progress->SetElements(static_cast<int>(_blocksQueue.size()));
    }
    if (game::BlocksQueue* queue = game->BlocksQueue()) queue->SetElements(_blocksQueue);
    if (_buildingEnviroment) _buildingEnviroment->DisableAllInside();
    if (_rotationPlatform) _rotationPlatform->Owner().SetActive(false);
}

// With three containers the calls return 0, 1 and 2, then nullptr while the index stays at 3. A
// container without a BuildStruct is handed out too, so callers must check it. The pointer leads
// into the vector and is valid only while that is not resized.
StructContainer* Level::GetNextStruct() {
    if (_indexCurrentStruct >= static_cast<int>(_structContainers.size())) return nullptr;
    return &_structContainers[static_cast<size_t>(_indexCurrentStruct++)];
}

// Duplicates are not filtered; a block added twice would be pushed twice by DeconstructBuild.
void Level::AddNewBlock(BuildBlock& buildBlock) {
    _blocks.push_back(&buildBlock);
    buildBlock.Init(_rateInfo);
}

// Counts structures not handed out yet as well: two of 4 and 3 blocks with 2 thrown give 5.
int Level::CountNotUsedBlocksOnLevel() const {
    int count = 0;
    for (const StructContainer& container : _structContainers) {
        if (!container.BuildStruct) continue;
        for (const BlockContainer& block : container.BuildStruct->BlockContainers())
            if (block.Block && !block.Block->IsThrowedBlock()) ++count;
    }
    return count;
}

void Level::DeconstructBuild() {
    if (!_centerizePoint) return;
    const float floorHeight = _centerizePoint->Position().y;
    engine::Random& random = GetWorld().GetRandom();
    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    for (const engine::Ref<BuildBlock>& block : _blocks) {
        if (!block) continue;
        const engine::Vec3 position = block->GetTransform().Position();
        // A block exactly at floor height stays put, as does one whose height is not a number.
        if (!(position.y < floorHeight)) continue;
        engine::Ref<engine::Rigidbody> body = block->Body();
        if (!body) continue;
        // Constraints and the kinematic flag have to go first, because a frozen or kinematic body
        // would not follow the velocity set below.
        body->SetConstraints(engine::kConstraintNone);
        if (body->IsKinematic()) body->SetKinematic(false);
        // Height is left out, so the push is purely horizontal. A block at (3, 5, 4) is pushed
        // along (0.6, 0, 0.8), gaining a speed of 1 to 2 on top of what it has.
        const engine::Vec3 away = engine::Normalized(engine::Vec3(position.x, 0, position.z));
        body->SetVelocity(body->Velocity() + away * random.Range(1.0f, 2.0f));
        const engine::Vec3 end =
            engine::EulerAngles(body->Rotation()) + engine::Vec3(random.Range(5.0f, 15.0f), 0, 0);
        // Tips the body by 5 to 15 degrees around x. Both functions check the reference, since the
        // body may be destroyed during the tween.
        tweens
            .ToEuler([body] { return body ? body->Rotation() : engine::kIdentity; },
                     [body](const engine::Quat& q) {
                         if (body) body->SetRotation(q);
                     },
                     end, 0.3f)
            .SetTarget(body.Get());
    }
}

void Level::BuildComplited() {
    engine::World& world = GetWorld();
    engine::TweenManager& tweens = engine::Tweens::Of(world);
    // Under the level from the start (at the world origin), so the gathered house always goes
    // with the level, even when the level is replaced before the platform takes it.
    engine::SceneObject& build = world.CreateObject("Build", &GetTransform());
    build.GetTransform().SetPositionAndRotation(engine::Vec3(0), engine::kIdentity);

    std::vector<engine::Ref<engine::Transform>> floors;
    // Kinematic bodies without collisions are no longer moved by physics, so they follow their
    // floor through the pulse, lift and turn. A body without a floor is frozen but keeps its
    // parent.
    auto gather = [](engine::Rigidbody* body, engine::Transform* floor) {
        if (!body) return;
        body->SetKinematic(true);
        body->SetDetectCollisions(false);
        if (floor) body->GetTransform().SetParent(floor, true);
    };
    for (StructContainer& container : _structContainers) {
        BuildStruct* structure = container.BuildStruct.Get();
        if (!structure) continue;
        engine::Transform* floor = structure->FloorParent();
        // Structures may share a floor parent; listing it once keeps it from being pulsed twice.
        if (floor && std::find(floors.begin(), floors.end(), floor) == floors.end())
            floors.emplace_back(floor);
        for (BlockContainer& block : structure->BlockContainers())
            if (block.Block) gather(block.Block->Body(), floor);
        for (const auto& body : container.StaticBlocks) gather(body.Get(), floor);
        structure->FreezeInside(floor);
    }

    for (size_t k = 0; k < floors.size(); ++k) {
        engine::Ref<engine::Transform> floor = floors[k];
        floor->SetParent(&build.GetTransform(), true);
        // Read after the parent change, which can alter local scale, so the pulse returns to the
        // right size.
        const engine::Vec3 scale = floor->LocalScale();
        engine::TweenManager* manager = &tweens;
        // Floors pulse in a wave: the first three start at 0, 0.085 and 0.17 seconds. Each takes
        // 0.3 seconds to grow and 0.3 to shrink, so the third ends at 0.77.
        tweens
            .DelayedCall(
                0.085f * static_cast<float>(k),
                [manager, floor, scale] {
                    if (!floor) return;
                    engine::TweenLocalScale(*manager, *floor, scale + engine::Vec3(0.12f), 0.3f)
                        .OnComplete([manager, floor, scale] {
                            if (floor) engine::TweenLocalScale(*manager, *floor, scale, 0.3f);
                        });
                },
                true)
            .SetTarget(floor.Get());
    }

    if (_rotationPlatform) {
        _rotationPlatform->Owner().SetActive(true);
        _rotationPlatform->SetLocalScale(engine::Vec3(0));
        // Full size is reached after 0.4 seconds, before the house is attached at about 0.6.
        // Attaching it to a platform still scaled near zero would distort its local scale.
        engine::TweenLocalScale(tweens, *_rotationPlatform, engine::Vec3(1), 0.4f);
    }

    engine::Ref<engine::Transform> buildTransform = &build.GetTransform();
    engine::Ref<engine::Transform> platform = _rotationPlatform;
    engine::TweenManager* manager = &tweens;
    const float y0 = buildTransform->Position().y;
    // The house rises from 0 to 1.5, then settles at 0.15. The references are checked at each
    // stage because the level may be replaced in between.
    engine::TweenPosition(tweens, *buildTransform, engine::Axis::Y, y0 + 1.5f, 0.3f)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([manager, buildTransform, platform, y0] {
            if (!buildTransform) return;
            engine::TweenPosition(*manager, *buildTransform, engine::Axis::Y, y0 + 0.15f, 0.3f)
                .SetEase(engine::Ease::InSine)
                .OnComplete([manager, buildTransform, platform] {
                    // Without a platform the sequence ends here and the house stays at its settled
                    // height.
                    if (!buildTransform || !platform) return;
                    buildTransform->SetParent(platform.Get(), true);
                    // Each loop adds 10 degrees to the last, so the platform turns steadily at
                    // 12.5 degrees a second until the tween is killed.
                    engine::TweenRotation(*manager, *platform,
                                          platform->EulerAngles() + engine::Vec3(0, 10, 0), 0.8f)
                        .SetEase(engine::Ease::Linear)
                        .SetLoops(-1, engine::LoopType::Incremental);
                });
        });
}

}  // namespace game
