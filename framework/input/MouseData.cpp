/*
 * Holds the figures of one touch and answers spatial questions about it from the running world.
 * GetDefaultFromUpdate starts a record with the current times, and the sampling constructor
 * derives each next record from the one before, carrying the start times along and adding up the
 * drag. The stored part is fixed in a copy, but Position, the durations and the camera queries
 * read the world at the moment of the call, so a kept snapshot can give changing answers.
 */
#include "framework/input/MouseData.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/input/PointerRays.h"

namespace dravent {

namespace {
// Null without a current world; both clocks then read 0.
const engine::Time* CurrentTime() {
    engine::World* world = engine::World::Current();
    return world ? &world->GetTime() : nullptr;
}
float ScaledNow() {
    const engine::Time* time = CurrentTime();
    return time ? static_cast<float>(time->Now()) : 0.0f;
}
float UnscaledNow() {
    const engine::Time* time = CurrentTime();
    return time ? static_cast<float>(time->UnscaledNow()) : 0.0f;
}
}  // namespace

MouseData::MouseData(const MouseData& previous, const engine::Vec2& mousePosition)
    : _isTouching(true),
      _touchTimeScaled(previous._touchTimeScaled),
      _touchTimeUnscaled(previous._touchTimeUnscaled),
      _previousFramePosition(mousePosition) {
    // The first sample has no earlier position, so it counts as no movement. From (10,10) to
    // (13,14) the frame delta is (3,4) and the distance grows by 5; moving straight back brings
    // the summed delta to (0,0) but the distance to 10.
    const engine::Vec2 frameDelta = previous._previousFramePosition
                                        ? mousePosition - *previous._previousFramePosition
                                        : engine::Vec2(0);
    _frameDragDelta = frameDelta;
    _summaryDragDelta = previous._summaryDragDelta + frameDelta;
    _summaryDragDistance = previous._summaryDragDistance + glm::length(frameDelta);
}

MouseData MouseData::GetDefaultFromUpdate() {
    return GetDefault(ScaledNow(), UnscaledNow());
}

MouseData MouseData::GetDefault(float touchTime, float touchTimeUnscaled) {
    MouseData data;
    data._touchTimeScaled = touchTime;
    data._touchTimeUnscaled = touchTimeUnscaled;
    return data;
}

engine::Vec2 MouseData::Position() const {
    engine::World* world = engine::World::Current();
    const engine::Input* input = world ? world->FindModule<engine::Input>() : nullptr;
    return input ? input->PointerPosition() : engine::Vec2(0);
}

float MouseData::TouchDurationScaled() const {
    return ScaledNow() - _touchTimeScaled;
}
float MouseData::TouchDurationUnscaled() const {
    return UnscaledNow() - _touchTimeUnscaled;
}

engine::Plane MouseData::DefaultPlane() {
    return engine::Plane(engine::Vec3(0, 0, -1), engine::Vec3(0));
}

engine::Vec3 MouseData::GetWorldDelta(const engine::Camera* camera,
                                      std::optional<engine::Plane> plane) const {
    // Tested before the camera is resolved, so a record without a sample logs no "Camera not
    // found".
    if (!_previousFramePosition) return engine::Vec3(0);
    const engine::Camera* resolved = PointerRays::ResolveCamera(camera);
    if (!resolved) return engine::Vec3(0);
    const engine::Plane onPlane = plane.value_or(DefaultPlane());
    const auto previous = PointerRays::OnPlane(*resolved, *_previousFramePosition, onPlane);
    const auto current = PointerRays::OnPlane(*resolved, Position(), onPlane);
    if (!previous || !current) return engine::Vec3(0);
    return *current - *previous;
}

std::optional<engine::Vec3> MouseData::GetWorldPosition(const engine::Camera* camera,
                                                        std::optional<engine::Plane> plane) const {
    const engine::Camera* resolved = PointerRays::ResolveCamera(camera);
    // A missing camera yields the origin, not an absent value; absent means only that the ray
    // missed the plane.
    if (!resolved) return engine::Vec3(0);
    return PointerRays::OnPlane(*resolved, Position(), plane.value_or(DefaultPlane()));
}

bool MouseData::GetRaycastHit(engine::PhysicsHit& raycastHit, const engine::Camera* camera) const {
    raycastHit = {};
    const engine::Camera* resolved = PointerRays::ResolveCamera(camera);
    if (!resolved) return false;
    return PointerRays::Raycast(*resolved, Position(), raycastHit);
}

bool MouseData::GetRaycastHits(engine::PhysicsHit& previous, engine::PhysicsHit& current,
                               const engine::Camera* camera) const {
    // Both are cleared first, so a failed call leaves no results from earlier use. When the
    // previous position's ray misses, the current one is not cast and stays cleared.
    previous = {};
    current = {};
    const engine::Camera* resolved = PointerRays::ResolveCamera(camera);
    if (!resolved || !_previousFramePosition) return false;
    if (!PointerRays::Raycast(*resolved, *_previousFramePosition, previous)) return false;
    return PointerRays::Raycast(*resolved, Position(), current);
}

}  // namespace dravent
