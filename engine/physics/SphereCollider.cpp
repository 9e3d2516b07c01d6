/*
 * Feeds a sphere's radius and centre into the collider description and signals radius changes.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    Field(v, "radius", _radius);
}

void SphereCollider::SetRadius(float radius) {
    // Setting the same radius again signals nothing.
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::Describe(ColliderDesc& desc) const {
    desc.type = ShapeType::Sphere;
    desc.radius = _radius;
    desc.center = Center();
}

}  // namespace engine
