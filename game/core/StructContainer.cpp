/*
 * Passes the fields of one level structure to the engine's field visitor, each under its member
 * name. The includes supply the full types behind the references that the header only
 * forward-declares.
 */
#include "game/core/StructContainer.h"

#include "engine/physics/Rigidbody.h"
#include "game/core/BuildStruct.h"
#include "game/interior/FurnituresController.h"

namespace game {

void StructContainer::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "BuildStruct", BuildStruct);
    engine::Field(v, "StaticBlocks", StaticBlocks);
    engine::Field(v, "IsNeedMoveCamera", IsNeedMoveCamera);
    engine::Field(v, "CentrizeAfterSetObject", CentrizeAfterSetObject);
    engine::Field(v, "CentrizeAfterGettingStruct", CentrizeAfterGettingStruct);
    engine::Field(v, "SpawnRoomsPoints", SpawnRoomsPoints);
    engine::Field(v, "EnableEnvironments", EnableEnvironments);
}

}  // namespace game
