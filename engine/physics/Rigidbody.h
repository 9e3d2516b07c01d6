#pragma once
#include "engine/core/Component.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyHandle.h"

namespace engine {

class Physics;

// Makes its object, with the colliders on it and below it, one moving body. Kinematic bodies
// follow their transform; dynamic ones are moved by the simulation, which writes their pose
// to the transform after each step. Angular velocities are in degrees per second.
class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    void Reflect(FieldVisitor& v) override;
    void CopyDataFrom(const Rigidbody& from, const ObjectRemap& remap);

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    float AngularDrag() const { return _angularDrag; }
    bool IsKinematic() const { return _isKinematic; }
    // Keeps the pose; velocities start again from zero.
    void SetKinematic(bool kinematic);
    uint32_t Constraints() const { return _constraints; }
    void SetConstraints(uint32_t constraints);
    bool DetectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool detect);
    bool IsContinuous() const { return _continuous; }
    void SetContinuous(bool continuous);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& degreesPerSecond);
    Vec3 WorldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    // The body's pose. Setting it is a teleport that moves the transform too.
    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    // A kinematic body travels there during the next step, pushing what it meets.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    Physics* FindPhysics() const;
    BodyHandle Handle() const;
    void Report(const char* what, const std::string& error) const;

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _isKinematic = false;
    uint32_t _constraints = kConstraintNone;
    bool _detectCollisions = true;
    bool _continuous = false;
    int _entry = -1;
};

}  // namespace engine
