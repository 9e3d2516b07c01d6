#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/serial/TemplateRef.h"
#include "game/core/Enums.h"

namespace game {

class FurnituresController;

// One entry of the world manager's furniture catalogue: the sets a structure type draws from.
struct FurnitureData {
    std::string Name;
    Enums::BuildStructType BuildStructType = Enums::BuildStructType::Room;
    std::vector<engine::TemplateRef<FurnituresController>> FurnituresControllers;

    void Reflect(engine::FieldVisitor& v);
};

}  // namespace game
