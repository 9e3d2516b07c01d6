#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEnums.h"

namespace engine {

class TweenManager;

enum class Axis : uint8_t { X, Y, Z };

// Tweens of a transform's pose. Each has the transform as its target: it ends silently when
// the transform's object is destroyed, and TweenManager::KillAll(transform) stops it.
// A single-axis tween reads the other axes every frame, so that tweens of different axes of one
// transform run side by side.
Tween TweenPosition(TweenManager& tweens, Transform& transform, const Vec3& end, float duration);
Tween TweenPosition(TweenManager& tweens, Transform& transform, Axis axis, float end,
                    float duration);
Tween TweenLocalPosition(TweenManager& tweens, Transform& transform, const Vec3& end,
                         float duration);
Tween TweenLocalPosition(TweenManager& tweens, Transform& transform, Axis axis, float end,
                         float duration);
// To Euler angles in degrees (world or parent space).
Tween TweenRotation(TweenManager& tweens, Transform& transform, const Vec3& endDegrees,
                    float duration, RotateMode mode = RotateMode::Shortest);
Tween TweenLocalRotation(TweenManager& tweens, Transform& transform, const Vec3& endDegrees,
                         float duration, RotateMode mode = RotateMode::Shortest);
Tween TweenLocalScale(TweenManager& tweens, Transform& transform, const Vec3& end, float duration);
// Through waypoints given in world space, or in the parent's space for the local form.
Tween TweenAlongPath(TweenManager& tweens, Transform& transform, std::span<const Vec3> waypoints,
                     float duration, int resolution = 10);
Tween TweenLocalAlongPath(TweenManager& tweens, Transform& transform,
                          std::span<const Vec3> waypoints, float duration, int resolution = 10);

}  // namespace engine
