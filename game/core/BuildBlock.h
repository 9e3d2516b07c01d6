#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/core/BuildRateInfo.h"
#include "game/core/Enums.h"

namespace engine {
class Mesh;
class ParticleSystem;
class Projector;
class Rigidbody;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Level;

// One piece of the house: shows where it will land while it swings, falls when thrown, is rated
// and snapped at its first contact, and loses the level when it tips or lies on the ground.
class BuildBlock : public engine::Component {
    ENGINE_COMPONENT(BuildBlock)
public:
    // Turning further than this (degrees, positive sense) from the throw pose loses.
    static constexpr float kDeathAngle = 35;
    // Physics steps on the ground after which the level is lost.
    static constexpr int kGroundStepsAllowed = 5;

    void Reflect(engine::FieldVisitor& v) override;
    void CopyDataFrom(const BuildBlock& from, const engine::ObjectRemap& remap);
    void OnEnable() override;
    void OnStart() override;
    void OnTick() override;
    void OnContactBegin(const engine::Collision& collision) override;
    void OnContactStay(const engine::Collision& collision) override;

    // Called by the level when the crane takes the block.
    void Init(const BuildRateInfo& rateInfo);
    void SetActiveZone(bool active, bool isInst);
    void ThrowBlock();
    bool IsDeathBlock() const;
    void HitedBlock();
    void PerfectHit();
    void DisableProjectors();
    void SelectedBlock(engine::Transform* perfectPoint);
    void StartMovementBlock() { _isMovementBlock = true; }
    void ChangeIcons(std::vector<engine::Ref<engine::Sprite>> icons);

    engine::Mesh* Holder() const;
    engine::Vec3 HolderLocalPosition() const { return _holderLocalPosition; }
    engine::Vec3 HolderLocalRotation() const { return _holderLocalRotation; }
    bool IsThrowedBlock() const { return _isThrowedBlock; }
    Enums::BlockMovement BlockMovement() const { return _blockMovement; }
    Enums::PerfectType PerfectType() const { return _perfectType; }
    // The icon for the persisted background; nullptr when the block has none.
    engine::Sprite* BlockIcon() const;
    engine::Rigidbody* Body() const;
    bool IsPerfectHit() const { return _isPerfectHit; }
    bool IsMovementBlock() const { return _isMovementBlock; }
    void SetIsMovementBlock(bool value) { _isMovementBlock = value; }
    bool IsFreeFalling() const { return _isFreeFalling; }
    int GroundGameOverCounter() const { return _groundGameOverCounter; }
    float PerfectDistance() const { return _perfectDistance; }
    engine::Transform* PerfectPoint() const { return _perfectPoint.Get(); }
    void SetPerfectPoint(engine::Transform* point) { _perfectPoint = point; }
    // World target of the landing: the last floor for LastCenter, else the perfect point.
    // False when that point is missing.
    bool TargetPoint(engine::Vec3& out) const;
    // Colour of the landing zones for a horizontal distance from the target.
    static engine::Color ZoneColor(float distance, float perfectDistance);
    // The rating of a landing this far from its target.
    static BuildRate RateFor(float distance, const BuildRateInfo& rateInfo);

private:
    void KeepProjectorsDown();
    void AlignWhileFalling(float deltaTime);
    void ColorZones();
    void RecentreIfMarked();
    void EndSnap();

    Enums::BuildBlockType _buildBlockType = Enums::BuildBlockType::Floor;
    bool _isNeedXAlign = false;
    bool _isNeedYAlign = false;
    bool _isNeedZAlign = false;
    Enums::PerfectType _perfectType = Enums::PerfectType::Nan;
    bool _isNeedDetectDeathOnGround = true;
    engine::Ref<engine::ParticleSystem> _firstCollisionParticle;
    engine::Ref<engine::Mesh> _holder;
    engine::Vec3 _holderLocalPosition{0};
    engine::Vec3 _holderLocalRotation{270, 0, 0};
    std::vector<engine::Ref<engine::Sprite>> _blockIcons;
    Enums::BlockMovement _blockMovement = Enums::BlockMovement::LeftToRight;
    std::vector<engine::Ref<engine::Projector>> _hitPointProjectors;
    std::vector<engine::Ref<engine::SceneObject>> _visualForProjector;
    std::vector<engine::Ref<engine::SpriteRenderer>> _zones;
    std::vector<engine::Ref<engine::Rigidbody>> _makeStaticAfterSet;
    float _perfectDistance = 0.2f;

    bool _isMovementBlock = false;
    bool _isFreeFalling = false;
    bool _isThrowedBlock = false;
    bool _isFirstGroundCollision = false;
    int _groundGameOverCounter = 0;
    std::vector<int> _startLayersVisuals;
    engine::Vec3 _startRotation{0};
    // IsDeathBlock's answer for a transform at a version: a block at rest asks every frame.
    struct TiltChecked {
        const engine::Transform* transform = nullptr;
        uint32_t version = 0;
        bool dead = false;
    };
    mutable TiltChecked _tiltChecked;
    engine::Ref<engine::Transform> _perfectPoint;
    engine::Ref<engine::Rigidbody> _body;
    bool _isPerfectHit = false;
    BuildRateInfo _rateInfo;
};

}  // namespace game
