/*
 * Holds a box's size and turns it into a collider description, leaving the shared fields to
 * Collider.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    Field(v, "size", _size);
}

void BoxCollider::CopyDataFrom(const BoxCollider& from, const ObjectRemap& remap) {
    Collider::CopyDataFrom(from, remap);
    _size = from._size;
}

void BoxCollider::SetSize(const Vec3& size) {
    // Setting an equal size must not trigger ShapeChanged.
    if (_size == size) return;
    _size = size;
    ShapeChanged();
}

void BoxCollider::Describe(ColliderDesc& desc) const {
    desc.type = ShapeType::Box;
    // A size of 1 gives a half extent of 0.5.
    desc.halfExtents = _size * 0.5f;
    desc.center = Center();
}

}  // namespace engine
