#include "engine/tween/TransformTweens.h"

#include "engine/tween/TweenManager.h"

namespace engine {

// The setters hold a plain pointer: the target check ends the tween before the transform's
// object is gone, so they never run on a destroyed transform.

Tween TweenPosition(TweenManager& tweens, Transform& transform, const Vec3& end, float duration) {
    Transform* t = &transform;
    return tweens
        .To([t] { return t->Position(); }, [t](const Vec3& p) { t->SetPosition(p); }, end, duration)
        .SetTarget(t);
}

Tween TweenPosition(TweenManager& tweens, Transform& transform, Axis axis, float end,
                    float duration) {
    Transform* t = &transform;
    const auto i = static_cast<int>(axis);
    return tweens
        .To([t, i] { return t->Position()[i]; },
            [t, i](float v) {
                Vec3 p = t->Position();
                p[i] = v;
                t->SetPosition(p);
            },
            end, duration)
        .SetTarget(t);
}

Tween TweenLocalPosition(TweenManager& tweens, Transform& transform, const Vec3& end,
                         float duration) {
    Transform* t = &transform;
    return tweens
        .To([t] { return t->LocalPosition(); }, [t](const Vec3& p) { t->SetLocalPosition(p); }, end,
            duration)
        .SetTarget(t);
}

Tween TweenLocalPosition(TweenManager& tweens, Transform& transform, Axis axis, float end,
                         float duration) {
    Transform* t = &transform;
    const auto i = static_cast<int>(axis);
    return tweens
        .To([t, i] { return t->LocalPosition()[i]; },
            [t, i](float v) {
                Vec3 p = t->LocalPosition();
                p[i] = v;
                t->SetLocalPosition(p);
            },
            end, duration)
        .SetTarget(t);
}

Tween TweenRotation(TweenManager& tweens, Transform& transform, const Vec3& endDegrees,
                    float duration, RotateMode mode) {
    Transform* t = &transform;
    return tweens
        .ToEuler([t] { return t->Rotation(); }, [t](const Quat& q) { t->SetRotation(q); },
                 endDegrees, duration, mode)
        .SetTarget(t);
}

Tween TweenLocalRotation(TweenManager& tweens, Transform& transform, const Vec3& endDegrees,
                         float duration, RotateMode mode) {
    Transform* t = &transform;
    return tweens
        .ToEuler([t] { return t->LocalRotation(); }, [t](const Quat& q) { t->SetLocalRotation(q); },
                 endDegrees, duration, mode)
        .SetTarget(t);
}

Tween TweenLocalScale(TweenManager& tweens, Transform& transform, const Vec3& end, float duration) {
    Transform* t = &transform;
    return tweens
        .To([t] { return t->LocalScale(); }, [t](const Vec3& s) { t->SetLocalScale(s); }, end,
            duration)
        .SetTarget(t);
}

Tween TweenAlongPath(TweenManager& tweens, Transform& transform, std::span<const Vec3> waypoints,
                     float duration, int resolution) {
    Transform* t = &transform;
    return tweens
        .ToPath([t] { return t->Position(); }, [t](const Vec3& p) { t->SetPosition(p); }, waypoints,
                duration, resolution)
        .SetTarget(t);
}

Tween TweenLocalAlongPath(TweenManager& tweens, Transform& transform,
                          std::span<const Vec3> waypoints, float duration, int resolution) {
    Transform* t = &transform;
    return tweens
        .ToPath([t] { return t->LocalPosition(); }, [t](const Vec3& p) { t->SetLocalPosition(p); },
                waypoints, duration, resolution)
        .SetTarget(t);
}

}  // namespace engine
