#pragma once
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace game {

// One section of the crane's arm and its length.
struct CraneArrowContainer {
    engine::Ref<engine::Transform> Arrow;
    float Size = 0;

    void Reflect(engine::FieldVisitor& v);
};

}  // namespace game
