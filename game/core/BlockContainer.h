#pragma once
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace game {

class BuildBlock;

// One block of a structure and its target point (path centre and snap point; may be empty).
struct BlockContainer {
    engine::Ref<BuildBlock> Block;
    engine::Ref<engine::Transform> CraneArrowCenter;

    void Reflect(engine::FieldVisitor& v);
};

}  // namespace game
