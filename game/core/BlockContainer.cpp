/*
 * Lists the two references of a block entry under their stored field names.
 */
#include "game/core/BlockContainer.h"

#include "game/core/BuildBlock.h"

namespace game {

void BlockContainer::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "Block", Block);
    engine::Field(v, "CraneArrowCenter", CraneArrowCenter);
}

}  // namespace game
