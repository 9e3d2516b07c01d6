/*
 * Converts points between world, viewport and screen space for a camera, and builds its matrices
 * and picking rays. The viewport, clipped to the target, gives the pixel rect; the aspect ratio
 * comes from that rect and feeds both the projection matrix and the way back to world space.
 * Nothing is cached, so a changed field takes effect at the next call.
 */
#include "engine/render/RenderCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Vec3 RenderCamera::Forward() const {
    return rotation * vec3::Forward;
}

Mat4 RenderCamera::ViewMatrix() const {
    // The scale is fixed at one, so view-space z is a true world distance.
    return glm::inverse(TRS(position, rotation, vec3::One));
}

float RenderCamera::Aspect() const {
    const Rect r = PixelRect();
    // A rect without height yields 1, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 RenderCamera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (projection == CameraProjection::Orthographic) {
        // With size 5 and aspect 2 the box runs from -10 to 10 across and -5 to 5 up.
        const float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect, nearClip, farClip);
}

Rect RenderCamera::PixelRect() const {
    const float w = static_cast<float>(std::max(targetSize.x, 1));
    const float h = static_cast<float>(std::max(targetSize.y, 1));
    // Clipped to the target, as the viewport can be set partly outside it.
    const float x0 = std::clamp(viewport.x, 0.0f, 1.0f) * w;
    // Edges are clamped, not the size: on an 800 pixel wide target, x = -0.25 with width 1 covers
    // 0 to 600. A viewport wholly outside collapses to zero size.
    const float y0 = std::clamp(viewport.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(viewport.XMax(), 0.0f, 1.0f) * w;
    const float y1 = std::clamp(viewport.YMax(), 0.0f, 1.0f) * h;
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

int RenderCamera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().width));
}
int RenderCamera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

Vec3 RenderCamera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix() * view;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // The third value is view distance, not clip depth, which is what ViewportToWorldPoint() needs
    // to undo this.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 RenderCamera::ViewportToScreenPoint(const Vec3& p) const {
    const Rect r = PixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vec3 RenderCamera::ScreenToViewportPoint(const Vec3& p) const {
    const Rect r = PixelRect();
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0,
            p.z};
}

Vec3 RenderCamera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 RenderCamera::ViewportToWorldPoint(const Vec3& p) const {
    const Vec2 ndc{p.x * 2 - 1, p.y * 2 - 1};
    Vec2 halfSize;  // half the view's extent at distance p.z
    if (projection == CameraProjection::Orthographic)
        halfSize = {orthographicSize * Aspect(), orthographicSize};
    else {
        // At 60 degrees and distance 10, half the height is tan(30°) * 10 = 5.77.
        const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad) * p.z;
        halfSize = {t * Aspect(), t};
    }
    const Vec3 local{ndc.x * halfSize.x, ndc.y * halfSize.y, p.z};
    return position + rotation * local;
}

Vec3 RenderCamera::ScreenToWorldPoint(const Vec3& p) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

Ray RenderCamera::ViewportPointToRay(const Vec2& p) const {
    const Vec3 origin = ViewportToWorldPoint({p.x, p.y, nearClip});
    if (projection == CameraProjection::Orthographic) return Ray(origin, Forward());
    // The direction runs from the eye through the near-plane point, so nearClip must not be 0
    // here.
    return Ray(origin, origin - position);
}

Ray RenderCamera::ScreenPointToRay(const Vec2& p) const {
    const Vec3 v = ScreenToViewportPoint({p.x, p.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

}  // namespace engine
