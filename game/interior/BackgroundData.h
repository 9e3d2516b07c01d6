#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/interior/ColorAndMaterialContainer.h"
#include "game/interior/TextureAndMaterialContainer.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// One background: the scene objects shown with it and the look it gives the block materials.
class BackgroundData {
public:
    void Reflect(engine::FieldVisitor& v);

    // Shows or hides every background object; missing entries are skipped.
    void SetActiveBackground(bool active) const;
    // Gives one renderer of a block this background's colours and textures. A slot whose
    // shared material takes a colour gets a copy of its own; a texture alone goes onto the
    // shared material itself, for every user of it.
    void UpdateBuildBlock(engine::MeshRenderer& meshRenderer) const;
    // Puts the colours and textures straight onto the shared materials.
    void ApplyToSharedMaterials() const;

    std::vector<ColorAndMaterialContainer>& ColorAndMaterialContainers() {
        return _colorAndMaterialContainers;
    }
    const std::vector<ColorAndMaterialContainer>& ColorAndMaterialContainers() const {
        return _colorAndMaterialContainers;
    }

    std::string Name;
    std::vector<engine::Ref<engine::SceneObject>> BackgroundObjects;
    std::vector<TextureAndMaterialContainer> TextureAndMaterialContainers;

private:
    std::vector<ColorAndMaterialContainer> _colorAndMaterialContainers;
};

}  // namespace game
