#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Graphics;
struct DrawList;

// Base of the components that draw with materials (mesh, skinned mesh, sprite, line and
// particle renderers).
//
// Materials come in slots. The shared list holds materials by identity: a material shared by
// many renderers changes them all. Reading Materials() (or GetMaterial()) first gives every
// slot that still holds a shared material a copy of its own, once, and puts the copy in the
// slot; the renderer keeps its copies alive.
class RenderComponent : public Component {
public:
    void Reflect(FieldVisitor& v) override;
    // The reflected fields, for a subclass's own copy that adds none.
    void CopyDataFrom(const RenderComponent& from, const ObjectRemap& remap);

    const std::vector<Ref<Material>>& SharedMaterials() const { return _materials; }
    // Puts these materials in the slots as they are (no copies).
    void SetMaterials(const std::vector<Material*>& materials);
    Material* SharedMaterial() const;  // slot 0
    void SetSharedMaterial(Material* material);
    // The renderer's own materials, copying shared ones on first read.
    std::vector<Material*> Materials();
    Material* GetMaterial();  // slot 0, copied on first read
    // A copy of `source` that this renderer keeps alive (not put in a slot).
    Material* OwnCopy(const Material& source);
    // Keeps a material made elsewhere alive as long as this renderer.
    Material* Adopt(std::unique_ptr<Material> material);
    bool Owns(const Material* material) const;

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

    // Adds what this renderer shows to the frame's draw list.
    virtual void Gather(DrawList& list) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // What an empty slot draws with when read as own material: nothing for meshes, the
    // default transparent material for sprites, lines and particles.
    virtual bool UsesDefaultMaterial() const { return false; }

private:
    friend class Graphics;

    std::vector<Ref<Material>> _materials;
    std::vector<std::unique_ptr<Material>> _owned;
    bool _castShadows = true;
    int32_t _drawSlot = -1;  // position in the graphics' renderer list while registered
};

}  // namespace engine
