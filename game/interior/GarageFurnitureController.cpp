/*
 * Puts one randomly chosen car into a garage, turns it by a random angle, and then runs the base
 * class layout. Problems with the car are only logged, so the furniture is laid out in any case,
 * and the returned delay comes from the base class alone.
 */
#include "game/interior/GarageFurnitureController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

void GarageFurnitureController::Reflect(engine::FieldVisitor& v) {
    FurnituresController::Reflect(v);
    engine::Field(v, "carVariations", carVariations);
    engine::Field(v, "carMinAngle", carMinAngle);
    engine::Field(v, "carMaxAngle", carMaxAngle);
}

float GarageFurnitureController::StartRoomGeneration(float additionalDelay) {
    engine::Random& random = GetWorld().GetRandom();
    if (carVariations.empty()) {
        GetWorld().Log().Warning("GarageFurnitureController on '" + Owner().Name() +
                                 "': carVariations is empty; the garage stays without a car");
    } else {
        // The pick indexes the vector directly, so the integer Range has to leave out its upper
        // bound. Only the picked car is activated; the others are not touched.
        const int pick = random.Range(0, static_cast<int>(carVariations.size()));
        if (engine::Transform* car = carVariations[static_cast<size_t>(pick)].Get()) {
            car->Owner().SetActive(true);
            float low = std::min(carMinAngle, carMaxAngle),
                  high = std::max(carMinAngle, carMaxAngle);
            if (!std::isfinite(low) || !std::isfinite(high)) {
                GetWorld().Log().Warning("GarageFurnitureController on '" + Owner().Name() +
                                         "': carMinAngle or carMaxAngle is not a number; the car "
                                         "stands unturned");
                // The car has already been activated, so it still appears, with the range narrowed
                // to the single angle 0.
                low = high = 0;
            }
            // Bounds given the wrong way round still mean the range between them.
            const float angle = random.Range(low, high);
            // Replaces the car's local rotation instead of adding to it, so the angle counts from
            // the parent's orientation. Bounds of 30 and -30 give an angle between -30 and 30.
            car->SetLocalRotation(engine::AngleAxis(angle, engine::vec3::Up));
        } else {
            // An empty entry is not replaced by a second pick.
            GetWorld().Log().Warning("GarageFurnitureController on '" + Owner().Name() +
                                     "': carVariations[" + std::to_string(pick) +
                                     "] is empty; the garage stays without a car");
        }
    }
    return FurnituresController::StartRoomGeneration(additionalDelay);
}

}  // namespace game
