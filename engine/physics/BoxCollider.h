/*
 * A collider that adds a box size to the base class and passes it on through Describe.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    void Reflect(FieldVisitor& v) override;
    void CopyDataFrom(const BoxCollider& from, const ObjectRemap& remap);
    Vec3 Size() const { return _size; }
    void SetSize(const Vec3& size);
    void Describe(ColliderDesc& desc) const override;

private:
    // Full edge lengths, not half extents.
    Vec3 _size{1};
};

}  // namespace engine
