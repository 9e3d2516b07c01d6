// The joint part of PhysicsWorld: the constraints themselves are the JointTable's.
#include <LinearMath/btTransform.h>

#include "engine/physics/JointTable.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Result<JointHandle> PhysicsWorld::CreateJoint(const JointDesc& desc) {
    btTransform comA, comB;
    // RigidOf gives null for a dead body, so the check must precede the dereferences. The
    // transforms place each centre of mass in its object's frame; Bullet poses bodies by centre of
    // mass, while handles speak of object poses.
    btRigidBody* a = RigidOf(desc.a, comA);
    btRigidBody* b = RigidOf(desc.b, comB);
    if (!a || !b) return Result<JointHandle>::Fail("joint: both bodies must exist");
    return _joints->Create(desc, *a, comA, *b, comB);
}

void PhysicsWorld::DestroyJoint(JointHandle joint) {
    _joints->Destroy(joint);
}

bool PhysicsWorld::IsAlive(JointHandle joint) const {
    return _joints->IsAlive(joint);
}

size_t PhysicsWorld::JointCount() const {
    return _joints->Count();
}

}  // namespace engine
