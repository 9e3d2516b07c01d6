/*
 * Exposes one flag to field visitors under the key IsAutoBuild.
 */
#include "game/core/CheatManager.h"

namespace game {

void CheatManager::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "IsAutoBuild", _isAutoBuild);
}

}  // namespace game
