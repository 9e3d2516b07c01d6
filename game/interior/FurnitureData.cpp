/*
 * Hands a catalogue entry's name, structure type and furniture set templates to a reflection
 * visitor.
 */
#include "game/interior/FurnitureData.h"

#include "game/interior/FurnituresController.h"

namespace game {

void FurnitureData::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "Name", Name);
    engine::Field(v, "BuildStructType", BuildStructType);
    engine::Field(v, "FurnituresControllers", FurnituresControllers);
}

}  // namespace game
