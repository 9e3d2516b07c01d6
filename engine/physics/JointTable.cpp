/*
 * Owns the Bullet constraints behind joint handles, in slots that are reused. Create checks the
 * description, converts its frames, builds a cone-twist or hinge constraint and adds it to the
 * world. Release, reached through Destroy, BodyDestroyed and the destructor, takes it out again
 * and raises the slot's generation, so old handles read as dead. The world is held by reference
 * and must outlive the table.
 */
#include "engine/physics/JointTable.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <fmt/format.h>

#include <cmath>

#include "engine/math/Finite.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine {

namespace {

// A quaternion of nearly zero length can't be normalized, which Create does next; other lengths
// are accepted.
bool UsableFrame(const Quat& q) {
    return IsFinite(q) && glm::dot(q, q) > 1e-12f;
}
constexpr int kSolverIterations = 30;

float Radians(float degrees) {
    return degrees * kDeg2Rad;
}

// Checks only the limits the joint's type uses. Finiteness is tested explicitly because NaN would
// pass the range comparisons, all of them being false for it.
Result<void> CheckLimits(const JointDesc& desc) {
    const JointLimits& l = desc.limits;
    if (desc.type == JointType::ConeTwist) {
        for (float span : {l.swing1, l.swing2, l.twist})
            if (!std::isfinite(span) || span < 0 || span > 180)
                return Result<void>::Fail(fmt::format(
                    "cone-twist joint: swing and twist limits must lie within 0..180 degrees, got "
                    "{}, {}, {}",
                    l.swing1, l.swing2, l.twist));
    } else if (!std::isfinite(l.low) || !std::isfinite(l.high) || l.low > l.high || l.low < -180 ||
               l.high > 180) {
        return Result<void>::Fail(fmt::format(
            "hinge joint: limits must run from low to high within -180..180 degrees, got {}..{}",
            l.low, l.high));
    }
    return {};
}

}  // namespace

JointTable::JointTable(btDiscreteDynamicsWorld& world) : _world(world) {}

JointTable::~JointTable() {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].constraint) Release(i);
}

// All checks come before a slot is taken, so a failure leaves the table as it was. comA and comB
// are the centre-of-mass poses in each body's object frame: with the centre at height 0.5 and no
// rotation, a pivot at height 2 goes to Bullet at 1.5.
Result<JointHandle> JointTable::Create(const JointDesc& desc, btRigidBody& a,
                                       const btTransform& comA, btRigidBody& b,
                                       const btTransform& comB) {
    using R = Result<JointHandle>;
    if (desc.a == desc.b) return R::Fail("joint: a body cannot be jointed to itself");
    if (!IsFinite(desc.pivotA) || !IsFinite(desc.pivotB) || !UsableFrame(desc.frameA) ||
        !UsableFrame(desc.frameB))
        return R::Fail("joint: its frames must be finite poses");
    if (auto ok = CheckLimits(desc); !ok) return R(ok.GetError());

    // Bullet's frames are in each body's centre-of-mass frame.
    const btTransform inA = comA.inverse() * ToBt(desc.pivotA, glm::normalize(desc.frameA));
    const btTransform inB = comB.inverse() * ToBt(desc.pivotB, glm::normalize(desc.frameB));
    const JointLimits& l = desc.limits;
    std::unique_ptr<btTypedConstraint> constraint;
    if (desc.type == JointType::ConeTwist) {
        auto cone = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
        cone->setLimit(Radians(l.swing1), Radians(l.swing2), Radians(l.twist));
        constraint = std::move(cone);
    } else {
        // The default limits of -90..0 degrees reach Bullet as 0..90; negating swaps the ends, so
        // high is passed first.
        auto hinge = std::make_unique<btHingeConstraint>(a, b, inA, inB);
        // Bullet counts a hinge's angle against the turn about its axis: flip the range.
        hinge->setLimit(Radians(-l.high), Radians(-l.low));
        constraint = std::move(hinge);
    }

    uint32_t index;
    // A freed slot keeps the generation Release gave it, so the new handle differs from those of
    // its former joints.
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = uint32_t(_entries.size());
        _entries.emplace_back();
    }
    // Light limbs under a heavy body need more passes than contacts do to keep their limits.
    constraint->setOverrideNumSolverIterations(kSolverIterations);
    Entry& entry = _entries[index];
    entry.constraint = std::move(constraint);
    entry.a = desc.a;
    entry.b = desc.b;
    // The two limbs of a joint overlap at it: they must not push each other apart.
    _world.addConstraint(entry.constraint.get(), true);
    // Needs the constraint in place, as it reads the two bodies from it.
    UpdateEnabled(entry);
    ++_count;
    return JointHandle{index, entry.generation};
}

// With neither body dynamic the solver has nothing to move, so the constraint is switched off but
// kept. Otherwise both bodies are woken, since a sleeping one would not respond to the joint.
void JointTable::UpdateEnabled(Entry& entry) {
    btTypedConstraint& c = *entry.constraint;
    btRigidBody& a = c.getRigidBodyA();
    btRigidBody& b = c.getRigidBodyB();
    const bool anyDynamic = !a.isStaticOrKinematicObject() || !b.isStaticOrKinematicObject();
    c.setEnabled(anyDynamic);
    if (anyDynamic) {
        a.activate(true);
        b.activate(true);
    }
}

// Expects a slot that holds a constraint. The world must let go of it before reset frees it, or it
// would keep a dangling pointer.
void JointTable::Release(size_t index) {
    Entry& entry = _entries[index];
    _world.removeConstraint(entry.constraint.get());
    entry.constraint.reset();
    // Generation 0 is skipped when the counter wraps, so no joint is ever issued with it.
    if (++entry.generation == 0) entry.generation = 1;
    _free.push_back(uint32_t(index));
    --_count;
}

void JointTable::Destroy(JointHandle joint) {
    if (IsAlive(joint)) Release(joint.index);
}

bool JointTable::IsAlive(JointHandle joint) const {
    // The constraint test also rejects a handle whose generation happens to match an empty slot.
    return joint.index < _entries.size() && _entries[joint.index].generation == joint.generation &&
           _entries[joint.index].constraint;
}

// Must run while the Bullet body still exists, because removing a constraint reaches into both of
// its bodies. Release only empties slots, so the loop's indices stay valid.
void JointTable::BodyDestroyed(BodyHandle body) {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].constraint && (_entries[i].a == body || _entries[i].b == body)) Release(i);
}

// Call it once the body's new type is set, as UpdateEnabled reads the current flags.
void JointTable::BodyTypeChanged(BodyHandle body) {
    for (Entry& entry : _entries)
        if (entry.constraint && (entry.a == body || entry.b == body)) UpdateEnabled(entry);
}

}  // namespace engine
