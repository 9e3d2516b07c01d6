#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {
class Rigidbody;
}

namespace game {

class BuildStruct;
class FurnituresController;

// One structure of a level and how it re-centres crane and camera.
struct StructContainer {
    engine::Ref<game::BuildStruct> BuildStruct;
    // Pieces the crane never handles; gathered with the structure at the win.
    std::vector<engine::Ref<engine::Rigidbody>> StaticBlocks;
    bool IsNeedMoveCamera = true;
    // The block whose landing makes it the last floor.
    engine::Ref<engine::Transform> CentrizeAfterSetObject;
    // The point that becomes the last floor when the crane fetches this structure.
    engine::Ref<engine::Transform> CentrizeAfterGettingStruct;
    std::vector<engine::Ref<engine::Transform>> SpawnRoomsPoints;
    std::vector<engine::Ref<FurnituresController>> EnableEnvironments;

    void Reflect(engine::FieldVisitor& v);
};

}  // namespace game
