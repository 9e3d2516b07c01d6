#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace game {

// The look of one rating on the rate label.
struct RateTextInfo {
    engine::Color clr = engine::Color::White();
    std::string Text;

    void Reflect(engine::FieldVisitor& v) {
        engine::Field(v, "clr", clr);
        engine::Field(v, "Text", Text);
    }
};

}  // namespace game
