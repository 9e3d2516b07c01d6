/*
 * Builds ready-made tweens of a transform's position, rotation and scale on top of TweenManager.
 * Each public function picks a getter and setter pair as template arguments and hands its own
 * arguments to one of four templates, which wrap the pair in small lambdas and start the tween
 * through To, ToEuler or ToPath. The templates then set the transform as the target, so that
 * KillAll can find the tween. No state is kept here, and the start value is read through the
 * getter when the tween begins.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// The pose accessors as template arguments, so that each setter captures one pointer only.
// The pointer is plain: the target check ends the tween before the transform's object is gone,
// so the setters never run on a destroyed transform.
using GetVec3 = Vec3 (Transform::*)() const;
using SetVec3 = void (Transform::*)(const Vec3&);
using GetQuat = Quat (Transform::*)() const;
using SetQuat = void (Transform::*)(const Quat&);

// Writes all three components at each step, so a single-axis tween of the same property is
// overwritten when this one runs after it.
template <GetVec3 Get, SetVec3 Set>
Tween VectorTween(TweenManager& tweens, Transform& transform, const Vec3& end, float duration) {
    Transform* t = &transform;
    // SetTarget returns a reference to the temporary handle; returning Tween by value copies it
    // out before that temporary goes.
    return tweens
        .To([t] { return (t->*Get)(); }, [t](const Vec3& v) { (t->*Set)(v); }, end, duration)
        .SetTarget(t);
}

template <GetVec3 Get, SetVec3 Set>
Tween AxisTween(TweenManager& tweens, Transform& transform, Axis axis, float end, float duration) {
    Transform* t = &transform;
    // A pointer and an int take 16 bytes on a 64-bit build, which still fits kSetterRoom, so the
    // setter is built in the tween's record.
    const auto i = static_cast<int>(axis);
    return tweens
        .To([t, i] { return (t->*Get)()[i]; },
            [t, i](float v) {
                // Reads the vector anew for each write. With the position at (1, 5, 0), where
                // another tween has just set y to 5, an X tween at 2 writes (2, 5, 0); a copy kept
                // from the start would undo the other axis.
                Vec3 p = (t->*Get)();
                p[i] = v;
                (t->*Set)(p);
            },
            end, duration)
        .SetTarget(t);
}

// The getter hands over a quaternion, which the pool turns into Euler angles when the tween
// begins. The angles are interpolated, and ToEuler turns each result back into a quaternion for
// this setter.
template <GetQuat Get, SetQuat Set>
Tween EulerTween(TweenManager& tweens, Transform& transform, const Vec3& endDegrees, float duration,
                 RotateMode mode) {
    Transform* t = &transform;
    return tweens
        .ToEuler([t] { return (t->*Get)(); }, [t](const Quat& q) { (t->*Set)(q); }, endDegrees,
                 duration, mode)
        .SetTarget(t);
}

// The waypoints are copied while the tween is being started, so the caller's array needs to last
// only for this call.
template <GetVec3 Get, SetVec3 Set>
Tween PathTween(TweenManager& tweens, Transform& transform, std::span<const Vec3> waypoints,
                float duration, int resolution) {
    Transform* t = &transform;
    return tweens
        .ToPath([t] { return (t->*Get)(); }, [t](const Vec3& v) { (t->*Set)(v); }, waypoints,
                duration, resolution)
        .SetTarget(t);
}

}  // namespace

Tween TweenPosition(TweenManager& tweens, Transform& transform, const Vec3& end, float duration) {
    return VectorTween<&Transform::Position, &Transform::SetPosition>(tweens, transform, end,
                                                                      duration);
}

Tween TweenPosition(TweenManager& tweens, Transform& transform, Axis axis, float end,
                    float duration) {
    return AxisTween<&Transform::Position, &Transform::SetPosition>(tweens, transform, axis, end,
                                                                    duration);
}

Tween TweenLocalPosition(TweenManager& tweens, Transform& transform, const Vec3& end,
                         float duration) {
    return VectorTween<&Transform::LocalPosition, &Transform::SetLocalPosition>(tweens, transform,
                                                                                end, duration);
}

Tween TweenLocalPosition(TweenManager& tweens, Transform& transform, Axis axis, float end,
                         float duration) {
    return AxisTween<&Transform::LocalPosition, &Transform::SetLocalPosition>(tweens, transform,
                                                                              axis, end, duration);
}

Tween TweenRotation(TweenManager& tweens, Transform& transform, const Vec3& endDegrees,
                    float duration, RotateMode mode) {
    return EulerTween<&Transform::Rotation, &Transform::SetRotation>(tweens, transform, endDegrees,
                                                                     duration, mode);
}

Tween TweenLocalRotation(TweenManager& tweens, Transform& transform, const Vec3& endDegrees,
                         float duration, RotateMode mode) {
    return EulerTween<&Transform::LocalRotation, &Transform::SetLocalRotation>(
        tweens, transform, endDegrees, duration, mode);
}

Tween TweenLocalScale(TweenManager& tweens, Transform& transform, const Vec3& end, float duration) {
    return VectorTween<&Transform::LocalScale, &Transform::SetLocalScale>(tweens, transform, end,
                                                                          duration);
}

Tween TweenAlongPath(TweenManager& tweens, Transform& transform, std::span<const Vec3> waypoints,
                     float duration, int resolution) {
    return PathTween<&Transform::Position, &Transform::SetPosition>(tweens, transform, waypoints,
                                                                    duration, resolution);
}

Tween TweenLocalAlongPath(TweenManager& tweens, Transform& transform,
                          std::span<const Vec3> waypoints, float duration, int resolution) {
    return PathTween<&Transform::LocalPosition, &Transform::SetLocalPosition>(
        tweens, transform, waypoints, duration, resolution);
}

}  // namespace engine
