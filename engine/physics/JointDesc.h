#pragma once
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/physics/BodyHandle.h"

namespace engine {

// Cone-twist: the limb turns within a cone about the frame's x axis (swing1 about the frame's z,
// swing2 about its y) and twists about x within ±twist. Hinge: it turns about the frame's z
// axis only, from low to high.
enum class JointType { ConeTwist, Hinge };

// Angles in degrees.
struct JointLimits {
    float swing1 = 45;
    float swing2 = 45;
    float twist = 20;
    float low = -90;
    float high = 0;
};

// A joint between two bodies: `a` is the parent, `b` the limb. Each frame is the joint's pose in
// that body's object frame (the pose PhysicsWorld reports for it, unscaled).
struct JointDesc {
    JointType type = JointType::ConeTwist;
    BodyHandle a, b;
    Vec3 pivotA{0};
    Quat frameA{1, 0, 0, 0};
    Vec3 pivotB{0};
    Quat frameB{1, 0, 0, 0};
    JointLimits limits;
};

// Names a joint of a PhysicsWorld; reads as dead once the joint, or either of its bodies, is gone.
using JointHandle = Handle<struct JointTag>;

}  // namespace engine
