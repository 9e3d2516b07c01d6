/*
 * Binds the four timing values of a swing walk to the engine's field visitor, each under its fixed
 * name.
 */
#include "game/core/MovementBlockData.h"

namespace game {

void MovementBlockData::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "CountPathPoint", CountPathPoint);
    engine::Field(v, "DurationMovement", DurationMovement);
    engine::Field(v, "MovementCurves", MovementCurves);
    engine::Field(v, "DelayWaitSteps", DelayWaitSteps);
}

}  // namespace game
