/*
 * Keeps a projector's settings in step with serialized fields and copies, and registers the
 * component with the world's Graphics module while it is enabled. Describe() turns the settings
 * and the object's pose into a plain item for drawing, or reports that there is nothing to cast.
 */
#include "engine/render/Projector.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"

namespace engine {

void Projector::Reflect(FieldVisitor& v) {
    Field(v, "nearClipPlane", _nearClip);
    Field(v, "farClipPlane", _farClip);
    Field(v, "orthographicSize", _orthographicSize);
    Field(v, "aspectRatio", _aspectRatio);
    Field(v, "ignoreLayers", _ignoreLayers);
    Field(v, "material", _material);
}

void Projector::CopyDataFrom(const Projector& from, const ObjectRemap& remap) {
    _nearClip = from._nearClip;
    _farClip = from._farClip;
    _orthographicSize = from._orthographicSize;
    _aspectRatio = from._aspectRatio;
    _ignoreLayers = from._ignoreLayers;
    CopyRef(from._material, _material, remap);
}

// Writes to out only on success, so on false the item keeps what it held. Tests of the form !(a >
// b) also turn away NaN, which a plain a <= b would let through.
bool Projector::Describe(ProjectorItem& out) const {
    // A box faded to nothing (the far plane pulled in to the near one) casts nothing, as does
    // one of no size; neither is an error.
    if (!_material || !(_farClip > _nearClip) || !(_orthographicSize > 0) || !(_aspectRatio > 0))
        return false;
    out.position = GetTransform().Position();
    out.rotation = GetTransform().Rotation();
    out.orthographicSize = _orthographicSize;
    out.aspectRatio = _aspectRatio;
    out.nearClip = _nearClip;
    out.farClip = _farClip;
    out.ignoreLayers = _ignoreLayers;
    out.material = _material.Get();
    return true;
}

void Projector::OnEnable() {
    GetWorld().Module<Graphics>().AddProjector(*this);
}

void Projector::OnDisable() {
    // Unlike OnEnable, this copes with a world that has no Graphics module; there is then no list
    // to leave.
    if (Graphics* graphics = GetWorld().FindModule<Graphics>()) graphics->RemoveProjector(*this);
}

}  // namespace engine
