#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/core/BuildBlock.h"

namespace game {

// An entry of the icon tool's list: a block and the block whose icons it shares.
struct IconData {
    std::string Name;
    engine::Ref<game::BuildBlock> BuildBlock;
    engine::Ref<game::BuildBlock> UseIconFrom;

    void Reflect(engine::FieldVisitor& v) {
        engine::Field(v, "Name", Name);
        engine::Field(v, "BuildBlock", BuildBlock);
        engine::Field(v, "UseIconFrom", UseIconFrom);
    }
};

}  // namespace game
