/*
 * Keeps the fields shared by the collision shapes and ties a collider's life to the Physics
 * module: enabling adds it, disabling removes it. In between, setters report changes through
 * ShapeChanged. A negative _entry means physics holds nothing for this collider.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

void Collider::Reflect(FieldVisitor& v) {
    Field(v, "isTrigger", _isTrigger);
    Field(v, "center", _center);
}

void Collider::CopyDataFrom(const Collider& from, const ObjectRemap&) {
    _isTrigger = from._isTrigger;
    _center = from._center;
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (_center == center) return;
    _center = center;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (_entry < 0) return nullptr;
    Physics* physics = GetWorld().FindModule<Physics>();
    return physics ? physics->RigidbodyOf(*this) : nullptr;
}

// Before the collider is in physics a change is only stored.
void Collider::ShapeChanged() {
    if (_entry < 0) return;
    if (Physics* physics = GetWorld().FindModule<Physics>()) physics->ColliderChanged(*this);
}

void Collider::OnEnable() {
    GetWorld().Module<Physics>().AddCollider(*this);
}

// Physics is looked up and may be null here, unlike in OnEnable.
void Collider::OnDisable() {
    if (Physics* physics = GetWorld().FindModule<Physics>()) physics->RemoveCollider(*this);
}

}  // namespace engine
