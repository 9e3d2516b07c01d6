/*
 * Exposes an arm section's transform and length under fixed field names.
 */
#include "game/core/CraneArrowContainer.h"

namespace game {

void CraneArrowContainer::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "Arrow", Arrow);
    engine::Field(v, "Size", Size);
}

}  // namespace game
