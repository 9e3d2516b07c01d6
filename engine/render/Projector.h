#pragma once
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

// Casts its material's texture along its object's +z through an orthographic box onto the
// opaque geometry inside it, except on the layers it ignores.
class Projector final : public Component {
    ENGINE_COMPONENT(Projector)
public:
    void Reflect(FieldVisitor& v) override;
    void CopyDataFrom(const Projector& from, const ObjectRemap& remap);

    float NearClipPlane() const { return _nearClip; }
    void SetNearClipPlane(float distance) { _nearClip = distance; }
    float FarClipPlane() const { return _farClip; }
    void SetFarClipPlane(float distance) { _farClip = distance; }  // may reach the near plane
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float AspectRatio() const { return _aspectRatio; }
    void SetAspectRatio(float aspect) { _aspectRatio = aspect; }
    uint32_t IgnoreLayers() const { return _ignoreLayers; }
    void SetIgnoreLayers(uint32_t mask) { _ignoreLayers = mask; }
    Material* GetMaterial() const { return _material.Get(); }
    void SetMaterial(Material* material) { _material = material; }

    // This frame's projector; false when it casts nothing (no material, an empty box).
    bool Describe(ProjectorItem& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _nearClip = 0.1f;
    float _farClip = 100;
    float _orthographicSize = 1;
    float _aspectRatio = 1;
    uint32_t _ignoreLayers = 0;
    Ref<Material> _material;
};

}  // namespace engine
