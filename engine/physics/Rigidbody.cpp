/*
 * Keeps a scene object's rigid-body settings and passes them to the body that the world's Physics
 * module holds for it. Settings live in fields here, so they can be changed while there is no
 * body; velocities and sleep state live only in the body. Enabling registers the component with
 * the module and disabling removes it. In between, calls look up the module and the handle afresh,
 * then act through the module's Bodies().
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

void Rigidbody::Reflect(FieldVisitor& v) {
    Field(v, "mass", _mass);
    Field(v, "drag", _drag);
    Field(v, "angularDrag", _angularDrag);
    Field(v, "isKinematic", _isKinematic);
    Field(v, "constraints", _constraints);
    Field(v, "detectCollisions", _detectCollisions);
    Field(v, "continuous", _continuous);
}

// Copies the same seven settings that Reflect visits; a new setting belongs in both. _entry is
// left out, so a copy does not take over the source's place in the physics module. None of the
// fields refers to another object, hence the unused remap.
void Rigidbody::CopyDataFrom(const Rigidbody& from, const ObjectRemap&) {
    _mass = from._mass;
    _drag = from._drag;
    _angularDrag = from._angularDrag;
    _isKinematic = from._isKinematic;
    _constraints = from._constraints;
    _detectCollisions = from._detectCollisions;
    _continuous = from._continuous;
}

Physics* Rigidbody::FindPhysics() const {
    // A negative _entry yields null even when the module exists, which sends callers down their
    // path without physics.
    return _entry >= 0 ? GetWorld().FindModule<Physics>() : nullptr;
}

BodyHandle Rigidbody::Handle() const {
    const Physics* physics = FindPhysics();
    return physics ? physics->HandleOf(*this) : BodyHandle{};
}

void Rigidbody::Report(const char* what, const std::string& error) const {
    GetWorld().Log().Error(std::string("Rigidbody on '") + Owner().Name() + "': " + what + ": " +
                           error);
}

void Rigidbody::SetMass(float mass) {
    if (Physics* physics = FindPhysics()) {
        // The body judges the mass before the field changes, so a refused value leaves the old
        // _mass in place.
        if (auto ok = physics->Bodies().SetMass(Handle(), mass); !ok) {
            Report("SetMass", ok.ErrorMessage());
            return;
        }
    } else if (!(mass > 0) || !std::isfinite(mass)) {
        // Written as !(mass > 0) to catch NaN too: NaN > 0 is false, so the negation rejects it.
        // Infinity passes that test and is stopped by isfinite.
        Report("SetMass", "mass must be positive, got " + std::to_string(mass));
        return;
    }
    _mass = mass;
}

// A switch zeroes the body's velocities, so a velocity meant to last must be set after this call.
void Rigidbody::SetKinematic(bool kinematic) {
    _isKinematic = kinematic;
    if (Physics* physics = FindPhysics()) physics->Bodies().SetKinematic(Handle(), kinematic);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    // Bits outside kFreezeAll are dropped first, so the field and the body get the same mask.
    _constraints = constraints & kFreezeAll;
    if (Physics* physics = FindPhysics()) physics->Bodies().SetConstraints(Handle(), _constraints);
}

void Rigidbody::SetDetectCollisions(bool detect) {
    _detectCollisions = detect;
    if (Physics* physics = FindPhysics()) physics->Bodies().SetCollisionEnabled(Handle(), detect);
}

void Rigidbody::SetContinuous(bool continuous) {
    _continuous = continuous;
    if (Physics* physics = FindPhysics()) physics->Bodies().SetContinuous(Handle(), continuous);
}

Vec3 Rigidbody::Velocity() const {
    const Physics* physics = FindPhysics();
    return physics ? physics->Bodies().LinearVelocity(Handle()) : Vec3(0);
}

// No field stores the velocity: outside physics the call does nothing, and a later body will not
// pick it up.
void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (Physics* physics = FindPhysics())
        if (auto ok = physics->Bodies().SetLinearVelocity(Handle(), velocity); !ok)
            Report("SetVelocity", ok.ErrorMessage());
}

Vec3 Rigidbody::AngularVelocity() const {
    const Physics* physics = FindPhysics();
    return physics ? physics->Bodies().AngularVelocity(Handle()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& degreesPerSecond) {
    if (Physics* physics = FindPhysics())
        if (auto ok = physics->Bodies().SetAngularVelocity(Handle(), degreesPerSecond); !ok)
            Report("SetAngularVelocity", ok.ErrorMessage());
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    const Physics* physics = FindPhysics();
    // Without a body (no collider yet) the centre is the object's position.
    if (!physics || Handle().IsNull()) return GetTransform().Position();
    return physics->Bodies().WorldCenterOfMass(Handle());
}

bool Rigidbody::IsSleeping() const {
    const Physics* physics = FindPhysics();
    return physics && physics->Bodies().IsSleeping(Handle());
}

void Rigidbody::WakeUp() {
    if (Physics* physics = FindPhysics()) physics->Bodies().WakeUp(Handle());
}

Vec3 Rigidbody::Position() const {
    const Physics* physics = FindPhysics();
    // The null check matters because the world answers zeros for a dead handle, which would read
    // as an object at the origin.
    if (!physics || Handle().IsNull()) return GetTransform().Position();
    return physics->Bodies().Position(Handle());
}

Quat Rigidbody::Rotation() const {
    const Physics* physics = FindPhysics();
    if (!physics || Handle().IsNull()) return GetTransform().Rotation();
    return physics->Bodies().Rotation(Handle());
}

void Rigidbody::SetPosition(const Vec3& position) {
    GetTransform().SetPosition(position);
    if (Physics* physics = FindPhysics()) {
        // The rotation comes from the transform, not from the body, so both end up with one pose.
        if (auto ok = physics->Bodies().SetPose(Handle(), position, GetTransform().Rotation()); !ok)
            Report("SetPosition", ok.ErrorMessage());
        physics->TransformWritten(*this);
    }
}

void Rigidbody::SetRotation(const Quat& rotation) {
    GetTransform().SetRotation(rotation);
    if (Physics* physics = FindPhysics()) {
        if (auto ok = physics->Bodies().SetPose(Handle(), GetTransform().Position(), rotation); !ok)
            Report("SetRotation", ok.ErrorMessage());
        physics->TransformWritten(*this);
    }
}

// With a body, the transform is not written here: a kinematic body travels to the pose during the
// next step. Without one, this becomes a plain SetPosition.
void Rigidbody::MovePosition(const Vec3& position) {
    Physics* physics = FindPhysics();
    if (!physics || Handle().IsNull()) return SetPosition(position);
    if (auto ok = physics->Bodies().MovePose(Handle(), position, Rotation()); !ok)
        Report("MovePosition", ok.ErrorMessage());
    physics->BodyMoved(*this);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    Physics* physics = FindPhysics();
    if (!physics || Handle().IsNull()) return SetRotation(rotation);
    if (auto ok = physics->Bodies().MovePose(Handle(), Position(), rotation); !ok)
        Report("MoveRotation", ok.ErrorMessage());
    physics->BodyMoved(*this);
}

void Rigidbody::OnEnable() {
    GetWorld().Module<Physics>().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    // FindModule may give null, in which case there is nothing to remove from.
    if (Physics* physics = GetWorld().FindModule<Physics>()) physics->RemoveRigidbody(*this);
}

}  // namespace engine
