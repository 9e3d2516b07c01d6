#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "game/interior/FurnituresController.h"

namespace game {

// A garage's furniture set: one of several cars, turned at random, then the usual layout.
class GarageFurnitureController : public FurnituresController {
    ENGINE_COMPONENT(GarageFurnitureController)
public:
    void Reflect(engine::FieldVisitor& v) override;

    float StartRoomGeneration(float additionalDelay) override;

    std::vector<engine::Ref<engine::Transform>> carVariations;
    float carMinAngle = 0;
    float carMaxAngle = 0;
};

}  // namespace game
