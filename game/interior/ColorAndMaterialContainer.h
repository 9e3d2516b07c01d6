/*
 * Pairs a named colour, white unless set, with references to the materials it is meant for, and
 * hands these fields to a reflection visitor under their own names.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace game {

// A colour a background puts on some block materials.
struct ColorAndMaterialContainer {
    std::string Name;
    engine::Color ToColor = engine::Color::White();
    std::vector<engine::Ref<engine::Material>> Materials;

    void Reflect(engine::FieldVisitor& v) {
        engine::Field(v, "Name", Name);
        engine::Field(v, "ToColor", ToColor);
        engine::Field(v, "Materials", Materials);
    }
};

}  // namespace game
