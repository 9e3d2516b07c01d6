#pragma once
#include <LinearMath/btTransform.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Result.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/internal/BulletPool.h"

class btCollisionShape;
class btCompoundShape;

namespace engine {

class ConvexHullCache;

// The Bullet shape of one body, built from its colliders and scale, with the mass properties
// that go with it. Bullet puts a body's origin at its centre of mass, so the shape is laid out
// around that point and `CenterOfMass()` says where it sits in the object's frame.
class BodyShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();  // from the pool, as its Bullet shapes
    // Fails, naming the collider and the value, on descriptions that cannot make a shape.
    // Hulls come from `hulls`, computed there when new.
    static Result<std::unique_ptr<BodyShape>> Build(std::span<const ColliderDesc> colliders,
                                                    const Vec3& scale, ConvexHullCache& hulls);
    ~BodyShape();
    // The same colliders at another scale, changed in place without allocating: true when
    // done, false when this shape cannot (more than one collider, or not a box) and must be
    // built anew. The colliders must be the ones it was built from.
    bool Rescale(std::span<const ColliderDesc> colliders, const Vec3& scale);
    // Whether `Refit` can give this shape the colliders at another scale: the same number of
    // colliders, each a box, sphere or capsule in the Bullet shape of its kind, with values Build
    // accepts. The colliders must be the ones it was built from.
    bool CanRefit(std::span<const ColliderDesc> colliders, const Vec3& scale) const;
    // Changes the shapes in place, allocating nothing, to exactly what Build would make of the
    // colliders at that scale (sizes, child poses, centre of mass, inertia: the same floats), so
    // a body reshaped either way simulates alike. Only after `CanRefit` said yes.
    void Refit(std::span<const ColliderDesc> colliders, const Vec3& scale);
    static constexpr size_t kMaxRefitChildren = 64;
    BodyShape(const BodyShape&) = delete;
    BodyShape& operator=(const BodyShape&) = delete;

    btCollisionShape* Shape() const { return _shape; }
    // The body frame (centre of mass, principal axes) relative to the object's frame.
    const btTransform& CenterOfMass() const { return _centerOfMass; }
    // Diagonal inertia in the body frame for a mass of 1.
    const btVector3& UnitInertia() const { return _unitInertia; }
    // Half the thickness of the thinnest collider: how far the body may move in one step
    // before it could pass through something.
    float ThinnestHalfSize() const { return _thinnestHalfSize; }

private:
    BodyShape() = default;

    std::vector<std::unique_ptr<btCollisionShape>,
                internal::PoolAllocator<std::unique_ptr<btCollisionShape>>>
        _children;
    std::unique_ptr<btCompoundShape> _compound;
    btCollisionShape* _shape = nullptr;
    btTransform _centerOfMass = btTransform::getIdentity();
    btVector3 _unitInertia{1, 1, 1};
    float _thinnestHalfSize = 0;
};

}  // namespace engine
