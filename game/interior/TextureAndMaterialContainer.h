#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace game {

// A texture a background puts on some block materials, as their main texture.
struct TextureAndMaterialContainer {
    std::string Name;
    engine::Ref<engine::Texture> Texture;
    std::vector<engine::Ref<engine::Material>> Materials;

    void Reflect(engine::FieldVisitor& v) {
        engine::Field(v, "Name", Name);
        engine::Field(v, "Texture", Texture);
        engine::Field(v, "Materials", Materials);
    }
};

}  // namespace game
