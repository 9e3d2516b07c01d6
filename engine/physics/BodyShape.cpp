#include "engine/physics/internal/BodyShape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletPool.h"
#include "engine/physics/internal/ConvexHull.h"
#include "engine/physics/internal/ValueChecks.h"

// Names for messages; the member names are the words.
ENGINE_ENUM(engine::ShapeType, (Box, 0), (Sphere, 1), (Capsule, 2), (ConvexHull, 3))

namespace engine {
namespace {

// Shapes never shrink below this, so a collider scaled to nothing (furniture growing into
// view) still makes a valid, point-sized shape.
constexpr float kMinSize = 1e-4f;
constexpr float kDefaultMargin = 0.04f;

const char* TypeName(ShapeType type) {
    return EnumToWords(type);
}

struct Child {
    std::unique_ptr<btCollisionShape> shape;
    btTransform pose;  // in the object's frame
    float volume = 0;
    float thinnestHalf = 0;
};

// A box's half extents at a size (never below kMinSize) and the margin Bullet keeps inside them.
struct BoxSize {
    Vec3 half;
    float margin;
};
BoxSize BoxSizeOf(const ColliderDesc& c, const Vec3& size) {
    const Vec3 half = glm::max(c.halfExtents * size, Vec3(kMinSize));
    const float thinnest = std::min({half.x, half.y, half.z});
    return {half, std::min(kDefaultMargin, thinnest * 0.2f)};
}

struct CapsuleSizes {
    float radius, cylinder;
};
CapsuleSizes CapsuleSize(const ColliderDesc& c, const Vec3& size) {
    const float r = std::max(c.radius * std::max(size.x, size.z), kMinSize);
    // Height counts the caps; shorter than two radii leaves a sphere.
    return {r, std::max(c.height * size.y - 2 * r, 0.0f)};
}

float SphereRadius(const ColliderDesc& c, const Vec3& size) {
    return std::max(c.radius * std::max({size.x, size.y, size.z}), kMinSize);
}

// A child's share of the body's mass follows its volume.
btScalar MassShare(float volume, float totalVolume, size_t children) {
    return totalVolume > 1e-9f ? volume / totalVolume : 1.0f / float(children);
}

// Puts the compound's origin at the centre of mass of its children (at `poseOf(i)` in the
// object's frame) along their principal axes; returns that frame.
template <class PoseOf>
btTransform SettleCompound(btCompoundShape& compound, const btScalar* masses, PoseOf poseOf,
                           btVector3& unitInertia) {
    btTransform principal;
    compound.calculatePrincipalAxisTransform(masses, principal, unitInertia);
    const btTransform toBody = principal.inverse();
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        compound.updateChildTransform(i, toBody * poseOf(size_t(i)), false);
    compound.recalculateLocalAabb();
    return principal;
}

// Where a collider's shape sits in the body object's frame. Exact for unrotated colliders or
// uniform scale; a rotated collider under non-uniform scale would shear, which no shape can
// follow. `scaledOffset` is the shape's origin in the collider's scaled frame (a hull's
// centroid).
btTransform ChildPose(const ColliderDesc& c, const Vec3& bodyScale, const btVector3& scaledOffset) {
    const btQuaternion rotation = ToBt(glm::normalize(c.rotation));
    const btVector3 local = ToBt(c.position) + quatRotate(rotation, ToBt(c.center * c.scale));
    return btTransform(rotation, local * ToBt(bodyScale) + quatRotate(rotation, scaledOffset));
}

// Whether a collider of this kind can be given another size in the Bullet shape it has, and its
// values are ones Build accepts.
bool RefitsInPlace(const ColliderDesc& c, const btCollisionShape& shape) {
    if (!IsFinite(c.position) || !IsFinite(c.rotation) || !IsFinite(c.scale) ||
        !IsFinite(c.center) || glm::length(c.rotation) < 1e-6f)
        return false;
    switch (c.type) {
        case ShapeType::Box:
            return shape.getShapeType() == BOX_SHAPE_PROXYTYPE && IsFinite(c.halfExtents) &&
                   !glm::any(glm::lessThanEqual(c.halfExtents, Vec3(0)));
        case ShapeType::Sphere:
            return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE && IsFinite(c.radius) &&
                   c.radius > 0;
        case ShapeType::Capsule:
            return shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE && IsFinite(c.radius) &&
                   c.radius > 0 && IsFinite(c.height) && c.height >= 0;
        case ShapeType::ConvexHull:
            break;  // hulls come from the cache
    }
    return false;
}

// Gives `shape` (of the collider's kind) the size Build would make it at `bodyScale`, bit for
// bit, and says where it sits, how much room it takes and its thinnest half size.
void RefitChild(const ColliderDesc& c, const Vec3& bodyScale, btCollisionShape& shape,
                btTransform& pose, float& volume, float& thinnestHalf) {
    const Vec3 size = glm::abs(bodyScale * c.scale);
    if (c.type == ShapeType::Box) {
        const BoxSize boxSize = BoxSizeOf(c, size);
        const Vec3 half = boxSize.half;
        // Made as Build makes a box, so that the sizes it keeps are the same floats.
        btBoxShape made(ToBt(half));
        made.setMargin(boxSize.margin);
        auto& box = static_cast<btBoxShape&>(shape);
        box.setMargin(made.getMargin());
        box.setImplicitShapeDimensions(made.getImplicitShapeDimensions());
        volume = 8 * half.x * half.y * half.z;
        thinnestHalf = std::min({half.x, half.y, half.z});
    } else if (c.type == ShapeType::Sphere) {
        const float r = SphereRadius(c, size);
        static_cast<btSphereShape&>(shape).setUnscaledRadius(r);
        volume = 4.0f / 3.0f * kPi * r * r * r;
        thinnestHalf = r;
    } else {
        const auto [r, cylinder] = CapsuleSize(c, size);
        // A capsule's margin is its radius and its own setMargin ignores a new one.
        const btCapsuleShape made(r, cylinder);
        auto& capsule = static_cast<btCapsuleShape&>(shape);
        capsule.setImplicitShapeDimensions(made.getImplicitShapeDimensions());
        capsule.btConvexInternalShape::setMargin(made.getMargin());
        volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
        thinnestHalf = r;
    }
    pose = ChildPose(c, bodyScale, btVector3(0, 0, 0));
}

Result<Child> MakeChild(const ColliderDesc& c, const Vec3& bodyScale, ConvexHullCache& hulls) {
    if (!IsFinite(c.position) || !IsFinite(c.rotation) || !IsFinite(c.scale) || !IsFinite(c.center))
        return Result<Child>::Fail("its pose, scale or centre is not finite");
    if (glm::length(c.rotation) < 1e-6f) return Result<Child>::Fail("its rotation is zero");
    const Vec3 scale = bodyScale * c.scale;
    const Vec3 size = glm::abs(scale);
    Child child;
    // Shape origin relative to the collider's frame, already scaled (a hull's centroid).
    btVector3 scaledOffset(0, 0, 0);
    switch (c.type) {
        case ShapeType::Box: {
            if (!IsFinite(c.halfExtents) || glm::any(glm::lessThanEqual(c.halfExtents, Vec3(0))))
                return Result<Child>::Fail(
                    fmt::format("half extents must be positive, got {}", ToText(c.halfExtents)));
            const BoxSize boxSize = BoxSizeOf(c, size);
            const Vec3 half = boxSize.half;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(boxSize.margin);
            child.volume = 8 * half.x * half.y * half.z;
            child.thinnestHalf = std::min({half.x, half.y, half.z});
            child.shape = std::move(box);
            break;
        }
        case ShapeType::Sphere: {
            if (!IsFinite(c.radius) || c.radius <= 0)
                return Result<Child>::Fail(
                    fmt::format("radius must be positive, got {}", c.radius));
            const float r = SphereRadius(c, size);
            child.volume = 4.0f / 3.0f * kPi * r * r * r;
            child.thinnestHalf = r;
            child.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ShapeType::Capsule: {
            if (!IsFinite(c.radius) || c.radius <= 0)
                return Result<Child>::Fail(
                    fmt::format("radius must be positive, got {}", c.radius));
            if (!IsFinite(c.height) || c.height < 0)
                return Result<Child>::Fail(
                    fmt::format("height must not be negative, got {}", c.height));
            const auto [r, cylinder] = CapsuleSize(c, size);
            child.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
            child.thinnestHalf = r;
            child.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case ShapeType::ConvexHull: {
            auto cached = hulls.Get(c.points, scale);
            if (!cached) return Result<Child>::Fail(cached.ErrorMessage());
            const ConvexHull* hull = cached.Value();
            auto shape = std::make_unique<btConvexHullShape>();
            for (const auto& p : hull->points) shape->addPoint(p, false);
            shape->setMargin(hull->margin);
            shape->recalcLocalAabb();
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            child.thinnestHalf = std::max(float(half[half.minAxis()]), kMinSize);
            child.volume = hull->volume;
            scaledOffset = hull->centroid;
            child.shape = std::move(shape);
            break;
        }
    }
    child.pose = ChildPose(c, bodyScale, scaledOffset);
    return child;
}

}  // namespace

BodyShape::~BodyShape() = default;

Result<std::unique_ptr<BodyShape>> BodyShape::Build(std::span<const ColliderDesc> colliders,
                                                    const Vec3& scale, ConvexHullCache& hulls) {
    using R = Result<std::unique_ptr<BodyShape>>;
    if (colliders.empty()) return R::Fail("a body needs at least one collider");
    if (!IsFinite(scale)) return R::Fail(fmt::format("scale {} is not finite", ToText(scale)));

    std::unique_ptr<BodyShape> out(new BodyShape());
    std::vector<Child, internal::PoolAllocator<Child>> children;
    children.reserve(colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i) {
        auto child = MakeChild(colliders[i], scale, hulls);
        if (!child)
            return R::Fail(fmt::format("collider {} ({}): {}", i, TypeName(colliders[i].type),
                                       child.ErrorMessage()));
        children.push_back(std::move(child.Value()));
    }

    out->_thinnestHalfSize = children[0].thinnestHalf;
    for (const auto& c : children)
        out->_thinnestHalfSize = std::min(out->_thinnestHalfSize, c.thinnestHalf);

    if (children.size() == 1) {
        // One collider: the body frame is the collider's own, so no compound is needed.
        out->_centerOfMass = children[0].pose;
        out->_shape = children[0].shape.get();
        out->_shape->calculateLocalInertia(1, out->_unitInertia);
        out->_children.push_back(std::move(children[0].shape));
        return out;
    }

    auto compound = std::make_unique<btCompoundShape>(true, int(children.size()));
    for (const auto& c : children) compound->addChildShape(c.pose, c.shape.get());
    float totalVolume = 0;
    for (const auto& c : children) totalVolume += c.volume;
    std::vector<btScalar, internal::PoolAllocator<btScalar>> masses;
    masses.reserve(children.size());
    for (const auto& c : children)
        masses.push_back(MassShare(c.volume, totalVolume, children.size()));
    out->_centerOfMass = SettleCompound(
        *compound, masses.data(), [&](size_t i) { return children[i].pose; }, out->_unitInertia);
    out->_shape = compound.get();
    out->_compound = std::move(compound);
    out->_children.reserve(children.size());
    for (auto& c : children) out->_children.push_back(std::move(c.shape));
    return out;
}

bool BodyShape::CanRefit(std::span<const ColliderDesc> colliders, const Vec3& scale) const {
    if (!IsFinite(scale) || colliders.size() != _children.size() ||
        colliders.size() > kMaxRefitChildren)
        return false;
    for (size_t i = 0; i < colliders.size(); ++i)
        if (!RefitsInPlace(colliders[i], *_children[i])) return false;
    return true;
}

void BodyShape::Refit(std::span<const ColliderDesc> colliders, const Vec3& scale) {
    btTransform poses[kMaxRefitChildren];
    float volumes[kMaxRefitChildren];
    float thinnest[kMaxRefitChildren] = {};
    const size_t count = colliders.size();
    for (size_t i = 0; i < count; ++i)
        RefitChild(colliders[i], scale, *_children[i], poses[i], volumes[i], thinnest[i]);
    _thinnestHalfSize = thinnest[0];
    for (size_t i = 0; i < count; ++i) _thinnestHalfSize = std::min(_thinnestHalfSize, thinnest[i]);
    if (!_compound) {
        _centerOfMass = poses[0];
        _shape->calculateLocalInertia(1, _unitInertia);
        return;
    }
    // Taken out and put back in order: the compound's tree of children is then built as Build
    // builds it, so collisions visit the children in the same order.
    for (int i = _compound->getNumChildShapes() - 1; i >= 0; --i)
        _compound->removeChildShapeByIndex(i);
    for (size_t i = 0; i < count; ++i) _compound->addChildShape(poses[i], _children[i].get());
    float totalVolume = 0;
    for (size_t i = 0; i < count; ++i) totalVolume += volumes[i];
    btScalar masses[kMaxRefitChildren];
    for (size_t i = 0; i < count; ++i) masses[i] = MassShare(volumes[i], totalVolume, count);
    _centerOfMass = SettleCompound(
        *_compound, masses, [&](size_t i) { return poses[i]; }, _unitInertia);
}

bool BodyShape::Rescale(std::span<const ColliderDesc> colliders, const Vec3& scale) {
    if (_compound || _children.size() != 1 || colliders.size() != 1 || !IsFinite(scale))
        return false;
    const ColliderDesc& c = colliders[0];
    if (c.type != ShapeType::Box || _children[0]->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    auto* box = static_cast<btBoxShape*>(_children[0].get());
    const BoxSize size = BoxSizeOf(c, glm::abs(scale * c.scale));
    box->setMargin(size.margin);
    box->setImplicitShapeDimensions(ToBt(size.half) -
                                    btVector3(size.margin, size.margin, size.margin));
    _centerOfMass = ChildPose(c, scale, btVector3(0, 0, 0));
    box->calculateLocalInertia(1, _unitInertia);
    _thinnestHalfSize = std::min({size.half.x, size.half.y, size.half.z});
    return true;
}

}  // namespace engine
