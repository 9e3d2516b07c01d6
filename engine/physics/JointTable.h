#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Result.h"
#include "engine/physics/JointDesc.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

// The Bullet constraints of a PhysicsWorld. A joint lives until it is destroyed or either of its
// bodies is; it only takes part in a step while one of its bodies is dynamic, so that a limb
// moved by animation costs the solver nothing.
class JointTable {
public:
    explicit JointTable(btDiscreteDynamicsWorld& world);
    ~JointTable();
    JointTable(const JointTable&) = delete;
    JointTable& operator=(const JointTable&) = delete;

    // The bodies as Bullet knows them, with where each one's centre of mass sits in its object
    // frame.
    Result<JointHandle> Create(const JointDesc& desc, btRigidBody& a, const btTransform& comA,
                               btRigidBody& b, const btTransform& comB);
    void Destroy(JointHandle joint);
    bool IsAlive(JointHandle joint) const;
    size_t Count() const { return _count; }

    // Called by the world as bodies change: the joints on a destroyed body go, those on a body
    // that turned kinematic or dynamic join or leave the solver.
    void BodyDestroyed(BodyHandle body);
    void BodyTypeChanged(BodyHandle body);

private:
    struct Entry {
        uint32_t generation = 1;
        std::unique_ptr<btTypedConstraint> constraint;
        BodyHandle a, b;
    };
    void Release(size_t index);
    void UpdateEnabled(Entry& entry);

    btDiscreteDynamicsWorld& _world;
    std::vector<Entry> _entries;
    std::vector<uint32_t> _free;
    size_t _count = 0;
};

}  // namespace engine
