#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/core/BuildRateInfo.h"
#include "game/core/StructContainer.h"

namespace engine {
class Sprite;
class SceneObject;
}  // namespace engine

namespace game {

class BuildBlock;
class FurnituresController;

// Root of a level template: hands out structures in order, keeps the last-floor point, and plays
// the two ends of a level (the house thrown apart, or gathered onto the turntable).
class Level : public engine::Component {
    ENGINE_COMPONENT(Level)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnStart() override;

    // Right after instantiation, before the start hook.
    void Init(const BuildRateInfo& rateInfo);
    // The next structure, or nullptr once all have been handed out.
    StructContainer* GetNextStruct();
    void AddNewBlock(BuildBlock& buildBlock);
    void SetLastFloor(engine::Transform* point) { _centerizePoint = point; }
    // Blocks of every structure not thrown yet.
    int CountNotUsedBlocksOnLevel() const;
    // The loss effect: blocks below the last floor are pushed away from the vertical axis.
    void DeconstructBuild();
    // The win effect: floors gathered under "Build", pulsed, lifted and turned on the platform.
    void BuildComplited();

    std::vector<StructContainer>& StructContainers() { return _structContainers; }
    FurnituresController* BuildingEnviroment() const;
    int IndexCurrentStruct() const { return _indexCurrentStruct; }
    engine::Transform* CenterizePoint() const { return _centerizePoint.Get(); }
    float CameraGroupFarmingSize() const { return _cameraGroupFarmingSize; }
    // The turntable the house turns on at a win; hidden until then.
    engine::Transform* RotationPlatform() const { return _rotationPlatform.Get(); }
    float Radius() const { return _radius; }
    void SetRadius(float value) { _radius = value; }
    const std::vector<engine::Ref<engine::Sprite>>& BlocksQueue() const { return _blocksQueue; }
    const std::vector<engine::Ref<BuildBlock>>& Blocks() const { return _blocks; }
    const BuildRateInfo& RateInfo() const { return _rateInfo; }

private:
    engine::Ref<engine::Transform> _rotationPlatform;
    std::vector<StructContainer> _structContainers;
    engine::Ref<FurnituresController> _buildingEnviroment;
    float _cameraGroupFarmingSize = 0.8f;
    std::vector<engine::Ref<engine::Sprite>> _blocksQueue;
    int _indexCurrentStruct = 0;
    std::vector<engine::Ref<BuildBlock>> _blocks;
    engine::Ref<engine::Transform> _centerizePoint;
    float _radius = 1;
    BuildRateInfo _rateInfo;
};

}  // namespace game
