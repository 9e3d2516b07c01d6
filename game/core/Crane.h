#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/core/CraneArrowContainer.h"
#include "game/core/MovementBlockData.h"

namespace engine {
class LineRenderer;
class MeshFilter;
}  // namespace engine

namespace game {

class BuildBlock;
class Level;
struct BlockContainer;
struct StructContainer;

// Takes each block out of its structure, swings it in over its target, walks it along its path,
// throws it on request, waits for the placed blocks to settle, furnishes finished structures and
// declares the win when none is left.
class Crane : public engine::Component {
    ENGINE_COMPONENT(Crane)
public:
    // Below this speed (units per second) a placed block counts as at rest.
    static constexpr float kRestSpeed = 0.05f;

    void Reflect(engine::FieldVisitor& v) override;
    void OnTick() override;
    void OnLateTick() override;

    void SetNextBlock();
    void ThrowBlock();
    void ResetCrane();
    // Swings the empty head to hang under the given point.
    void CentrizeHeadBlock(const engine::Vec3& lastArrowPosition, float duration);
    engine::Vec3 GetHeadLocalFromWorldPosition(const engine::Vec3& world) const;
    void SetMovemHead(const std::vector<engine::Vec3>& path);
    void StartBlockMovementOnPath(const std::vector<engine::Vec3>& path,
                                  const std::vector<engine::Ease>& movementLogic,
                                  const std::vector<float>& waitDelay, int currentMovementIndex,
                                  int movementDiraction);
    void UpdateCraneArrow();

    engine::Transform* ArrowFollowingPoint() const { return _arrowFollowingPoint.Get(); }
    StructContainer* CurrentStructContainer() const;
    BlockContainer* CurrentBlockContainer() const;
    float DistanceBetweenRopeStartAndFollowPoint() const;
    engine::Transform* BuildBlockHeader() const { return _buildBlockHeader.Get(); }
    const std::vector<engine::Vec3>& MovementPath() const { return _movementPath; }
    bool IsNeedSpawnObject() const { return _isNeedSpawnObject; }
    bool IsCanThrowBlock() const { return _isCanThrowBlock; }
    bool IsWaitStopingBlocks() const { return _isWaitStopingBlocks; }
    const std::vector<engine::Ref<BuildBlock>>& SettedBlocks() const { return _settedBlocks; }
    // The head's rest point under p, with the hang length capped.
    engine::Vec3 RestPointUnder(const engine::Vec3& p, float cap) const;

private:
    void FinishStruct(StructContainer& finished);
    // False when the structure gave no usable block.
    bool TakeBlock(Level& level);
    void SwingIn();
    void WalkFrom(int index, int direction);
    bool BlocksAtRest() const;
    engine::Vec3 HeadRestUnderRope(float cap) const;

    engine::Ref<engine::LineRenderer> _rope;
    engine::Ref<engine::Transform> _ropeStartPoint;
    engine::Ref<engine::Transform> _ropeEndPoint;
    engine::Ref<engine::Transform> _endArrow;
    engine::Ref<engine::Transform> _buildBlockHeader;
    engine::Ref<engine::MeshFilter> _blockHolderMesh;
    float _radius = 1;
    engine::Ref<engine::Transform> _arrowFollowingPoint;
    engine::Ref<engine::Transform> _rootArrow;
    std::vector<CraneArrowContainer> _arrowSections;
    float _delayForHardSetNextBlock = 4;
    float _sizeUpperArrow = 1;
    std::vector<MovementBlockData> _movementBlockDatas;

    // Point into _containersLevel's structures; read as empty once that level is gone.
    StructContainer* _currentStructContainer = nullptr;
    BlockContainer* _currentBlockContainer = nullptr;
    engine::Ref<Level> _containersLevel;
    std::vector<engine::Vec3> _movementPath;
    bool _isNeedSpawnObject = false;
    bool _isCanThrowBlock = false;
    bool _isWaitStopingBlocks = false;
    std::vector<engine::Ref<BuildBlock>> _settedBlocks;
    engine::Tween WaitNextBlock;
    engine::Tween WaitNextMovement;
    // The 0.1 s between a throw and settling; cancelled by a reset so it cannot leak into the
    // next level.
    engine::Tween _waitThrowSettle;
    bool _warnedArm = false;
};

}  // namespace game
