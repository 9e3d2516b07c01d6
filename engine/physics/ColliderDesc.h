#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class ShapeType { Box, Sphere, Capsule, ConvexHull };

// One collision shape of a body, described in the frame of the object that carries it.
struct ColliderDesc {
    ShapeType type = ShapeType::Box;
    Vec3 halfExtents{0.5f};    // box
    float radius = 0.5f;       // sphere, capsule
    float height = 2.0f;       // capsule: full height along its y axis, caps included
    std::vector<Vec3> points;  // convex hull, in the collider's own frame
    Vec3 center{0};            // shape offset in the collider's own frame, before its scale

    // Pose of the collider's object relative to the body's object, as a transform hierarchy
    // holds it: position in the body object's unscaled local units, and the collider object's
    // scale relative to the body object. All zero/identity when the collider sits on the body's
    // own object.
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};

    bool operator==(const ColliderDesc&) const = default;
};

}  // namespace engine
