/*
 * Manages the material slots of a renderer and registers it with Graphics while enabled. Slots may
 * refer to shared materials; asking for the renderer's own ones replaces these with copies, which
 * the component keeps alive.
 */
#include "engine/render/RenderComponent.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Graphics.h"

namespace engine {

void RenderComponent::Reflect(FieldVisitor& v) {
    Field(v, "materials", _materials);
    Field(v, "castShadows", _castShadows);
}

// _owned is not copied, so this renderer does not own the materials it receives, and Materials()
// will copy them on first read.
void RenderComponent::CopyDataFrom(const RenderComponent& from, const ObjectRemap& remap) {
    CopyRefs(from._materials, _materials, remap);
    _castShadows = from._castShadows;
}

void RenderComponent::SetMaterials(const std::vector<Material*>& materials) {
    _materials.assign(materials.begin(), materials.end());
}

Material* RenderComponent::SharedMaterial() const {
    return _materials.empty() ? nullptr : _materials[0].Get();
}

void RenderComponent::SetSharedMaterial(Material* material) {
    if (_materials.empty())
        _materials.emplace_back(material);
    else
        _materials[0] = material;
}

bool RenderComponent::Owns(const Material* material) const {
    return std::any_of(_owned.begin(), _owned.end(),
                       [&](const auto& owned) { return owned.get() == material; });
}

Material* RenderComponent::OwnCopy(const Material& source) {
    return Adopt(Material::CopyOf(source));
}

Material* RenderComponent::Adopt(std::unique_ptr<Material> material) {
    _owned.push_back(std::move(material));
    // The vector holds pointers, so this address stays valid as the list grows. Nothing here
    // removes an entry, even after its slot is given another material.
    return _owned.back().get();
}

std::vector<Material*> RenderComponent::Materials() {
    // A null slot is added so that the loop below has one to fill with the default.
    if (_materials.empty() && UsesDefaultMaterial()) _materials.emplace_back(nullptr);
    std::vector<Material*> out;
    for (Ref<Material>& slot : _materials) {
        Material* m = slot.Get();
        if (!m && UsesDefaultMaterial()) {
            m = Adopt(MakeDefaultTransparentMaterial());
            slot = m;
        } else if (m && !Owns(m)) {
            m = OwnCopy(*m);
            // Storing the copy in the slot is what makes the next call find it owned and copy
            // nothing. Two slots sharing one material end up with a copy each.
            slot = m;
        }
        // Null entries are kept, so indices in the result match the slots.
        out.push_back(m);
    }
    return out;
}

Material* RenderComponent::GetMaterial() {
    // Once every slot holds a copy of its own, as after the first call, Materials() would make
    // nothing: read the first slot without building the list (a tint set every frame).
    const bool settled =
        !_materials.empty() && std::all_of(_materials.begin(), _materials.end(), [&](auto& slot) {
            const Material* m = slot.Get();
            // An empty slot counts as settled only if no default material would be made for it.
            return m ? Owns(m) : !UsesDefaultMaterial();
        });
    if (settled) return _materials[0].Get();
    auto all = Materials();
    return all.empty() ? nullptr : all[0];
}

void RenderComponent::OnEnable() {
    GetWorld().Module<Graphics>().AddRenderer(*this);
}

void RenderComponent::OnDisable() {
    if (Graphics* graphics = GetWorld().FindModule<Graphics>()) graphics->RemoveRenderer(*this);
}

}  // namespace engine
