#pragma once
#include "engine/core/Component.h"
#include "engine/physics/JointDesc.h"

namespace engine {

class Physics;
class Rigidbody;

// Joins this object's rigidbody to `connectedBody` (its parent limb) at `anchor`, a point in
// this object's space. `axis` is the twist axis of a cone-twist joint or the turning axis of a
// hinge; `secondaryAxis` (across it) says which way swing2 turns, or where a hinge's angle 0
// points. The limits count from the pose the two bodies have when they are first joined.
//
// The joint exists while both bodies do: made at the first physics step that finds them, gone
// with either of them and made again, with the same frames, when they come back. Switching a
// body between kinematic and dynamic keeps it.
class Joint final : public Component {
    ENGINE_COMPONENT(Joint)
public:
    void Reflect(FieldVisitor& v) override;

    JointType GetType() const { return _type; }
    // Each setter joins the bodies again with the new settings.
    void SetType(JointType type);
    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    void SetAnchor(const Vec3& anchor);
    void SetAxes(const Vec3& axis, const Vec3& secondaryAxis);
    const JointLimits& Limits() const { return _limits; }
    void SetLimits(const JointLimits& limits);

    bool IsConnected() const;
    // The turn of the limb from its joined pose, in degrees, from the bodies as they are now:
    // how far the twist axis has swung, the twist about it, and a hinge's angle.
    float SwingAngle() const;
    float TwistAngle() const;
    float HingeAngle() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsTick() override;

private:
    bool Connect();
    void Reconnect();
    Physics* FindPhysics() const;
    // The joint frame's rotation in this object's frame: x along the twist axis, or z along a
    // hinge's axis.
    Quat LocalFrame() const;
    // The relative turn of this body's joint frame from the parent's.
    Quat RelativeTurn() const;

    JointType _type = JointType::ConeTwist;
    Ref<Rigidbody> _connectedBody;
    Vec3 _anchor{0};
    Vec3 _axis{0, 1, 0};
    Vec3 _secondaryAxis{1, 0, 0};
    JointLimits _limits;

    JointHandle _joint;
    bool _framed = false;  // the parent's frame is fixed at the first joining
    Vec3 _pivotA{0};
    Quat _frameA{1, 0, 0, 0};
    bool _warned = false;
};

}  // namespace engine

ENGINE_ENUM(engine::JointType, (ConeTwist, 0), (Hinge, 1))
