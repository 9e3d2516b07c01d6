#pragma once
#include <optional>

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace engine {
class Camera;
}

namespace dravent {

// The camera side of pointer data: which camera to use, and rays from it through screen points.
class PointerRays {
public:
    // `given`, else the camera activated last; nullptr (logged as "Camera not found") when
    // neither exists.
    static const engine::Camera* ResolveCamera(const engine::Camera* given);
    // Where the ray through the screen point meets the plane; absent when it does not.
    static std::optional<engine::Vec3> OnPlane(const engine::Camera& camera,
                                               const engine::Vec2& screenPoint,
                                               const engine::Plane& plane);
    // Through the screen point into the physics scene, unlimited, on the default layers.
    static bool Raycast(const engine::Camera& camera, const engine::Vec2& screenPoint,
                        engine::PhysicsHit& hit);
};

}  // namespace dravent
