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
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/ColliderDesc.h"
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

// Where a collider's shape sits in the body object's frame. Exact for unrotated colliders or
// uniform scale; a rotated collider under non-uniform scale would shear, which no shape can
// follow. `scaledOffset` is the shape's origin in the collider's scaled frame (a hull's
// centroid).
btTransform ChildPose(const ColliderDesc& c, const Vec3& bodyScale, const btVector3& scaledOffset) {
    const btQuaternion rotation = ToBt(glm::normalize(c.rotation));
    const btVector3 local = ToBt(c.position) + quatRotate(rotation, ToBt(c.center * c.scale));
    return btTransform(rotation, local * ToBt(bodyScale) + quatRotate(rotation, scaledOffset));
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
            const float r = std::max(c.radius * std::max({size.x, size.y, size.z}), kMinSize);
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
            const float r = std::max(c.radius * std::max(size.x, size.z), kMinSize);
            // Height counts the caps; shorter than two radii leaves a sphere.
            const float cylinder = std::max(c.height * size.y - 2 * r, 0.0f);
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
    std::vector<Child> children;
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
    float totalVolume = 0;
    for (const auto& c : children) totalVolume += c.volume;
    std::vector<btScalar> masses;
    for (const auto& c : children) {
        compound->addChildShape(c.pose, c.shape.get());
        masses.push_back(totalVolume > 1e-9f ? c.volume / totalVolume
                                             : 1.0f / float(children.size()));
    }
    btTransform principal;
    compound->calculatePrincipalAxisTransform(masses.data(), principal, out->_unitInertia);
    const btTransform toBody = principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        compound->updateChildTransform(i, toBody * children[size_t(i)].pose, false);
    compound->recalculateLocalAabb();
    out->_centerOfMass = principal;
    out->_shape = compound.get();
    out->_compound = std::move(compound);
    for (auto& c : children) out->_children.push_back(std::move(c.shape));
    return out;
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
