#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/ColliderDesc.h"

namespace engine {

enum class BodyType { Static, Dynamic, Kinematic };

// Per-axis freezes, combined as a bit mask. Rotation freezes are about world axes.
enum Constraint : uint32_t {
    kConstraintNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

struct BodyDesc {
    std::vector<ColliderDesc> colliders;  // at least one
    BodyType type = BodyType::Dynamic;
    Vec3 position{0};  // of the body's object, not of its centre of mass
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};   // the object's world (lossy) scale, applied to every collider
    float mass = 1;  // used whenever the body is dynamic; kept while it is not
    float drag = 0;  // linear velocity loss per second
    float angularDrag = 0.05f;
    float friction = 0.6f;  // a pair of bodies uses the product of theirs
    float restitution = 0;
    int layer = 0;           // 0..31
    bool isTrigger = false;  // reports contacts, takes and gives no push
    bool collisionEnabled = true;
    bool continuous = false;  // swept collision against fast motion
    uint32_t constraints = kConstraintNone;
    uint64_t userId = 0;  // handed back with contacts and query hits
};

}  // namespace engine
