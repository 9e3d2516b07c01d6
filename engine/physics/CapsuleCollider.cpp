/*
 * Holds a capsule's radius and height and hands them to physics in a ColliderDesc. A setter given
 * the current value returns early; a real change goes through ShapeChanged, so physics hears only
 * of new shapes.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

void CapsuleCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    Field(v, "radius", _radius);
    Field(v, "height", _height);
}

void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::Describe(ColliderDesc& desc) const {
    desc.type = ShapeType::Capsule;
    desc.radius = _radius;
    desc.height = _height;
    desc.center = Center();
}

}  // namespace engine
