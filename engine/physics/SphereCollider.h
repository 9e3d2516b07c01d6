/*
 * A collider with one value of its own, the radius, from which Describe fills in a sphere shape.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    void Reflect(FieldVisitor& v) override;
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    void Describe(ColliderDesc& desc) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
