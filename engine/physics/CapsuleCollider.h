#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Upright along the object's y axis; the height counts both caps.
class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    void Reflect(FieldVisitor& v) override;
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    void Describe(ColliderDesc& desc) const override;

private:
    float _radius = 0.5f;
    float _height = 2;
};

}  // namespace engine
