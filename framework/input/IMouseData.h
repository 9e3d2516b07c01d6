#pragma once
#include <optional>

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace engine {
class Camera;
}

namespace dravent {

// One snapshot of the primary pointer during a touch. Screen positions are the platform's
// pixels (origin bottom left). Camera operations take a camera or, given none, the camera
// activated last; a missing camera is logged as "Camera not found".
class IMouseData {
public:
    virtual ~IMouseData() = default;

    virtual bool IsTouching() const = 0;
    virtual float TouchTimeScaled() const = 0;
    virtual float TouchTimeUnscaled() const = 0;
    virtual float SummaryDragDistance() const = 0;
    virtual engine::Vec2 SummaryDragDelta() const = 0;
    virtual engine::Vec2 FrameDragDelta() const = 0;
    // Read live from the platform, not stored.
    virtual engine::Vec2 Position() const = 0;
    virtual std::optional<engine::Vec2> PrevMousePos() const = 0;
    virtual float TouchDurationScaled() const = 0;
    virtual float TouchDurationUnscaled() const = 0;

    // World displacement on the plane (default z = 0) between the previous and the current
    // pointer position.
    virtual engine::Vec3 GetWorldDelta(const engine::Camera* camera = nullptr,
                                       std::optional<engine::Plane> plane = {}) const = 0;
    // The point on the plane under the pointer; absent when the ray misses the plane.
    virtual std::optional<engine::Vec3> GetWorldPosition(
        const engine::Camera* camera = nullptr, std::optional<engine::Plane> plane = {}) const = 0;
    virtual bool GetRaycastHit(engine::PhysicsHit& raycastHit,
                               const engine::Camera* camera = nullptr) const = 0;
    virtual bool GetRaycastHits(engine::PhysicsHit& previous, engine::PhysicsHit& current,
                                const engine::Camera* camera = nullptr) const = 0;
};

}  // namespace dravent
