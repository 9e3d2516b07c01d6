#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/core/BlockContainer.h"
#include "game/core/Enums.h"

namespace engine {
class Sprite;
}

namespace game {

class FurnituresController;

// A structure of a level: its blocks in throw order and the furniture generated into it.
class BuildStruct : public engine::Component {
    ENGINE_COMPONENT(BuildStruct)
public:
    void Reflect(engine::FieldVisitor& v) override;

    // Hides the structure and collects its blocks' icons; called by the level's start hook.
    void Init();
    // The next block container, or nullptr at the end of the list.
    BlockContainer* GetNextBlock();
    void GenerateFurniture(const std::vector<engine::Ref<engine::Transform>>& roomPoints,
                           Enums::BuildStructType structType);
    // Freezes the furniture inside and, given a parent, moves it under that parent.
    void FreezeInside(engine::Transform* newParent);

    int IndexUsedBlock() const { return _indexUsedBlock; }
    void SetIndexUsedBlock(int value) { _indexUsedBlock = value; }
    std::vector<engine::Ref<engine::Sprite>>& BlocksIcons() { return _blocksIcons; }
    void SetBlocksIcons(std::vector<engine::Ref<engine::Sprite>> value) {
        _blocksIcons = std::move(value);
    }
    bool IsHasNextBlock() const {
        return _indexUsedBlock < static_cast<int>(_blockContainers.size());
    }
    Enums::BuildStructType BuildStructType() const { return _buildStructType; }
    std::vector<BlockContainer>& BlockContainers() { return _blockContainers; }
    engine::Transform* FloorParent() const { return _floorParent.Get(); }
    const std::vector<engine::Ref<FurnituresController>>& FurnituresInside() const {
        return _furnituresInside;
    }

private:
    Enums::BuildStructType _buildStructType = Enums::BuildStructType::Room;
    engine::Ref<engine::Transform> _floorParent;
    std::vector<BlockContainer> _blockContainers;
    std::vector<engine::Ref<FurnituresController>> _furnituresInside;
    int _indexUsedBlock = 0;
    std::vector<engine::Ref<engine::Sprite>> _blocksIcons;
};

}  // namespace game
