/*
 * Joins this object's Rigidbody to a connected one and measures how far the limb has turned since.
 * Connect needs both bodies active and known to physics; until then it returns false and
 * OnPhysicsTick tries again. The first Connect to get that far fixes the parent's side of the
 * joint in _pivotA and _frameA, and later ones reuse it while _framed holds. The setters store
 * their value and go through Reconnect, which drops the old joint first.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Doubling an atan2 result can reach 360 degrees either way; a turn of 350 reads as -10.
float WrapDegrees(float degrees) {
    return DeltaAngle(0, degrees);
}
}  // namespace

void JointLimitsReflect(FieldVisitor& v, JointLimits& l) {
    Field(v, "swing1", l.swing1);
    Field(v, "swing2", l.swing2);
    Field(v, "twist", l.twist);
    Field(v, "lowAngle", l.low);
    Field(v, "highAngle", l.high);
}

void Joint::Reflect(FieldVisitor& v) {
    Field(v, "jointType", _type);
    Field(v, "connectedBody", _connectedBody);
    Field(v, "anchor", _anchor);
    Field(v, "axis", _axis);
    Field(v, "secondaryAxis", _secondaryAxis);
    JointLimitsReflect(v, _limits);
}

void Joint::SetType(JointType type) {
    _type = type;
    Reconnect();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    // The old parent frame means nothing to another body, so the pose at the next Connect becomes
    // the new zero.
    _framed = false;
    Reconnect();
}

void Joint::SetAnchor(const Vec3& anchor) {
    _anchor = anchor;
    _framed = false;
    Reconnect();
}

void Joint::SetAxes(const Vec3& axis, const Vec3& secondaryAxis) {
    _axis = axis;
    _secondaryAxis = secondaryAxis;
    _framed = false;
    Reconnect();
}

void Joint::SetLimits(const JointLimits& limits) {
    // _framed stays set, so new limits still count from the pose of the first joining.
    _limits = limits;
    Reconnect();
}

void Joint::Reconnect() {
    if (Physics* physics = FindPhysics()) physics->Bodies().DestroyJoint(_joint);
    _joint = {};
    // New settings may log their own failure once.
    _warned = false;
    if (IsActiveAndEnabled()) Connect();
}

Physics* Joint::FindPhysics() const {
    return GetWorld().FindModule<Physics>();
}

// Both orders of the basis are right-handed, so the matrix is a pure rotation. For a cone-twist
// joint with axis (0,1,0) and secondary (1,0,0), the frame's z is (0,0,-1).
Quat Joint::LocalFrame() const {
    const Vec3 main = Normalized(_axis);
    Vec3 across = Normalized(ProjectOnPlane(_secondaryAxis, main));
    // A secondary axis parallel to the main one leaves nothing after projection. Any perpendicular
    // will do then, built from y unless the main axis lies close to y itself.
    if (SqrMagnitude(across) < 0.5f)
        across = Normalized(Cross(main, std::abs(main.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    glm::mat3 basis;
    if (_type == JointType::ConeTwist) {
        basis[0] = main, basis[1] = across, basis[2] = Cross(main, across);
    } else {
        basis[2] = main, basis[0] = across, basis[1] = Cross(main, across);
    }
    return Normalize(glm::quat_cast(basis));
}

bool Joint::IsConnected() const {
    const Physics* physics = FindPhysics();
    return physics && physics->Bodies().IsAlive(_joint);
}

bool Joint::Connect() {
    Physics* physics = FindPhysics();
    auto* own = GetComponent<Rigidbody>();
    Rigidbody* parent = _connectedBody.Get();
    if (!physics || !own || !parent || !parent->IsActiveAndEnabled() || !own->IsActiveAndEnabled())
        return false;
    PhysicsWorld& bodies = physics->Bodies();
    const BodyHandle a = physics->HandleOf(*parent);
    const BodyHandle b = physics->HandleOf(*own);
    if (a.IsNull() || b.IsNull()) return false;

    JointDesc desc;
    desc.type = _type;
    desc.a = a;
    desc.b = b;
    desc.limits = _limits;
    // This body's frame: the anchor and axes in its object frame (unscaled).
    const Transform& t = GetTransform();
    // Body poses carry no scale, so it goes into the pivot: anchor (0,1,0) on an object scaled by
    // 2 gives (0,2,0).
    desc.pivotB = Scale(_anchor, t.LossyScale());
    desc.frameB = LocalFrame();
    // Carries the limb's joint frame through world space into the parent's: with unrotated bodies,
    // a pivot at height 3 over a parent at height 1 gives _pivotA a y of 2.
    if (!_framed) {
        const Vec3 worldPivot = bodies.Position(b) + bodies.Rotation(b) * desc.pivotB;
        const Quat worldFrame = bodies.Rotation(b) * desc.frameB;
        const Quat inverseA = Inverse(bodies.Rotation(a));
        _pivotA = inverseA * (worldPivot - bodies.Position(a));
        _frameA = Normalize(inverseA * worldFrame);
        _framed = true;
    }
    desc.pivotA = _pivotA;
    desc.frameA = _frameA;
    auto made = bodies.CreateJoint(desc);
    if (!made) {
        // The tick retries a failed joint, so without this flag the same error would be logged at
        // each one.
        if (!_warned)
            GetWorld().Log().Error("Joint on '" + Owner().Name() + "': " + made.ErrorMessage());
        _warned = true;
        return false;
    }
    _joint = made.Value();
    return true;
}

void Joint::OnEnable() {
    if (!IsConnected()) Connect();
}

void Joint::OnPhysicsTick() {
    if (!IsConnected()) Connect();
}

void Joint::OnDisable() {
    if (Physics* physics = FindPhysics()) physics->Bodies().DestroyJoint(_joint);
    _joint = {};
}

// In the joined pose both frames coincide and the result is identity, as it is before any joining,
// so the angles read 0.
Quat Joint::RelativeTurn() const {
    const Rigidbody* parent = _connectedBody.Get();
    if (!parent || !_framed) return Quat(1, 0, 0, 0);
    const Quat frameB = GetTransform().Rotation() * LocalFrame();
    const Quat frameA = parent->GetTransform().Rotation() * _frameA;
    return Normalize(Inverse(frameA) * frameB);
}

float Joint::SwingAngle() const {
    // Compares the main axis with its turned self, so twist about it doesn't count.
    const Vec3 main = _type == JointType::ConeTwist ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    return Angle(main, RelativeTurn() * main);
}

float Joint::TwistAngle() const {
    // The x and w parts hold the turn about x alone: 30 degrees gives atan2(0.259, 0.966), which
    // is 15, doubled back to 30.
    const Quat r = RelativeTurn();
    return WrapDegrees(2 * std::atan2(r.x, r.w) * kRad2Deg);
}

float Joint::HingeAngle() const {
    const Quat r = RelativeTurn();
    return WrapDegrees(2 * std::atan2(r.z, r.w) * kRad2Deg);
}

}  // namespace engine
