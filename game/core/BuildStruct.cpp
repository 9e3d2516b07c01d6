/*
 * Serves a structure's blocks one at a time and fills its rooms with furniture. Init gathers the
 * block icons, and GetNextBlock walks the containers with a cursor that callers can also set.
 * GenerateFurniture records each set it creates in _furnituresInside; FreezeInside goes through
 * that same list, so it reaches only sets generated before it runs.
 */
#include "game/core/BuildStruct.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/core/BuildBlock.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/WorldManager.h"
#include "game/interior/FurnituresController.h"

namespace game {

void BuildStruct::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_buildStructType", _buildStructType);
    engine::Field(v, "_floorParent", _floorParent);
    engine::Field(v, "_blockContainers", _blockContainers);
}

void BuildStruct::Init() {
    Owner().SetActive(false);
    for (BlockContainer& container : _blockContainers) {
        if (!container.Block) {
            GetWorld().Log().Warning("BuildStruct '" + Owner().Name() +
                                     "': a block container has no block");
            continue;
        }
        // A container without a block adds no entry, so an icon's index can be lower than its
        // container's. The list is not cleared first: a second Init would repeat the icons.
        _blocksIcons.push_back(container.Block->BlockIcon());
        container.Block->SetActiveZone(false, true);
    }
}

BlockContainer* BuildStruct::GetNextBlock() {
    if (!IsHasNextBlock()) return nullptr;
    // From index 0 with two containers, calls give the first, the second, then nullptr. The
    // pointer aims into the vector, so adding or removing containers can leave it dangling.
    return &_blockContainers[static_cast<size_t>(_indexUsedBlock++)];
}

void BuildStruct::GenerateFurniture(const std::vector<engine::Ref<engine::Transform>>& roomPoints,
                                    Enums::BuildStructType structType) {
    Level* level = GameManager::CurrentLevel();
    if (!level) return;
    // A current level means the game manager and its world manager are there.
    WorldManager* worldManager = GameManager::Instance()->WorldManager();
    float delay = 0;
    for (const engine::Ref<engine::Transform>& point : roomPoints) {
        if (!point) continue;
        FurnituresController* source = worldManager->GetRandomFurnitureController(structType);
        if (!source) {
            GetWorld().Log().Warning("BuildStruct '" + Owner().Name() +
                                     "': no furniture set for structure type " +
                                     std::string(engine::EnumToString(structType)));
            continue;
        }
        FurnituresController& set = GetWorld().Instantiate(*source, &level->GetTransform());
        set.GetTransform().SetPositionAndRotation(point->Position() + engine::Vec3(0, 0.1f, 0),
                                                  engine::kIdentity);
        // The delay sums the earlier returns: if the first set gets 0 and returns 0.5, and the
        // second returns 0.3, the third gets 0.8.
        delay += set.StartRoomGeneration(delay);
        _furnituresInside.push_back(&set);
    }
}

void BuildStruct::FreezeInside(engine::Transform* newParent) {
    for (const engine::Ref<FurnituresController>& set : _furnituresInside) {
        if (!set) continue;
        set->FreezeAll();
        if (newParent) set->GetTransform().SetParent(newParent, true);
    }
}

}  // namespace game
