/*
 * Picks the camera for a pointer query and casts rays from it through screen points, onto a plane
 * or into the physics scene. Callers resolve the camera first, since OnPlane and Raycast take a
 * reference and so need one that exists.
 */
#include "framework/input/PointerRays.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/log/Log.h"
#include "framework/util/CameraHelpers.h"

namespace dravent {

const engine::Camera* PointerRays::ResolveCamera(const engine::Camera* given) {
    if (given) return given;
    // The activated entry may link to something other than an engine::Camera, or to nothing; the
    // cast then gives null and the search ends in the logged error.
    if (const CameraHelpers::Entry entry = CameraHelpers::LastActivated())
        if (const auto* camera = dynamic_cast<const engine::Camera*>(entry->link.Get()))
            return camera;
    Log::Error("Camera not found");
    return nullptr;
}

std::optional<engine::Vec3> PointerRays::OnPlane(const engine::Camera& camera,
                                                 const engine::Vec2& screenPoint,
                                                 const engine::Plane& plane) {
    const engine::Ray ray = camera.ScreenPointToRay(screenPoint);
    float distance = 0;
    if (!plane.Raycast(ray, distance)) return std::nullopt;
    return ray.origin + ray.direction * distance;
}

bool PointerRays::Raycast(const engine::Camera& camera, const engine::Vec2& screenPoint,
                          engine::PhysicsHit& hit) {
    engine::World* world = engine::World::Current();
    engine::Physics* physics = world ? world->FindModule<engine::Physics>() : nullptr;
    if (!physics) return false;
    return physics->Raycast(camera.ScreenPointToRay(screenPoint), hit);
}

}  // namespace dravent
