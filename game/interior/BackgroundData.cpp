/*
 * Applies the look of one background to the scene, either by switching its objects or by
 * recolouring materials. UpdateBuildBlock works on one renderer and copies a material before
 * colouring it, while ApplyToSharedMaterials writes to the listed materials directly. Both set
 * colours before textures.
 */
#include "game/interior/BackgroundData.h"

#include <memory>

#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// A null material never matches, so an empty slot of a renderer is not paired with a missing entry
// in a container's list.
template <class Container>
bool Lists(const Container& container, const engine::Material* material) {
    if (!material) return false;
    for (const engine::Ref<engine::Material>& m : container.Materials)
        if (m.Get() == material) return true;
    return false;
}

}  // namespace

void BackgroundData::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "Name", Name);
    engine::Field(v, "BackgroundObjects", BackgroundObjects);
    engine::Field(v, "TextureAndMaterialContainers", TextureAndMaterialContainers);
    engine::Field(v, "_colorAndMaterialContainers", _colorAndMaterialContainers);
}

void BackgroundData::SetActiveBackground(bool active) const {
    for (const engine::Ref<engine::SceneObject>& object : BackgroundObjects)
        if (object) object->SetActive(active);
}

void BackgroundData::UpdateBuildBlock(engine::MeshRenderer& meshRenderer) const {
    const std::vector<engine::Ref<engine::Material>>& shared = meshRenderer.SharedMaterials();
    // Starts with the renderer's own materials, so slots that no container lists are handed back
    // unchanged.
    std::vector<engine::Material*> working;
    working.reserve(shared.size());
    for (const engine::Ref<engine::Material>& m : shared) working.push_back(m.Get());

    for (size_t slot = 0; slot < shared.size(); ++slot) {
        // Matches are made against the renderer's own shared material, not the working copy.
        const engine::Material* own = shared[slot].Get();
        // If several colour containers list the material, each copies the result of the one
        // before, and the last colour wins.
        for (const ColorAndMaterialContainer& container : _colorAndMaterialContainers) {
            if (!Lists(container, own)) continue;
            engine::Material* copy = meshRenderer.Adopt(engine::Material::CopyOf(*working[slot]));
            copy->SetMainColor(container.ToColor);
            working[slot] = copy;
        }
        // Runs after the colours, so the texture lands on the slot's copy if one was made and on
        // the shared material otherwise.
        for (const TextureAndMaterialContainer& container : TextureAndMaterialContainers)
            if (Lists(container, own)) working[slot]->SetMainTexture(container.Texture.Get());
    }
    // Set once after all slots are done, so the list being matched against is not replaced during
    // the loop.
    meshRenderer.SetMaterials(working);
}

// If a material is listed in several containers of one kind, the last one in list order wins.
void BackgroundData::ApplyToSharedMaterials() const {
    for (const ColorAndMaterialContainer& container : _colorAndMaterialContainers)
        for (const engine::Ref<engine::Material>& material : container.Materials)
            if (material) material->SetMainColor(container.ToColor);
    for (const TextureAndMaterialContainer& container : TextureAndMaterialContainers)
        for (const engine::Ref<engine::Material>& material : container.Materials)
            if (material) material->SetMainTexture(container.Texture.Get());
}

}  // namespace game
