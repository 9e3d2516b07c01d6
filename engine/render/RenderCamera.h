#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class RenderTarget;

enum class CameraProjection { Perspective, Orthographic };
enum class ClearFlags { SolidColor, DepthOnly, Nothing };

// A camera as the renderer sees it: a pose and a projection. The camera looks along its +z with
// +y up (left-handed). Screen points are pixels of the target with the origin at the bottom
// left, y up; viewport points are 0..1 of the camera's own viewport rect; in both, z is the
// distance in front of the camera along its view axis.
struct RenderCamera {
    Vec3 position{0};
    Quat rotation = kIdentity;
    CameraProjection projection = CameraProjection::Perspective;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view's height in world units
    float nearClip = 0.3f;
    float farClip = 1000;
    Rect viewport{0, 0, 1, 1};  // the part of the target drawn into, 0..1
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    uint32_t cullingMask = 0xffffffffu;  // layers drawn
    RenderTarget* target = nullptr;      // nullptr: the screen
    Vec2i targetSize{1, 1};              // pixels of the whole target (or screen)

    Vec3 Forward() const;
    Mat4 ViewMatrix() const;        // world to camera space (+z forward)
    Mat4 ProjectionMatrix() const;  // camera space to GL clip space
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    float Aspect() const;  // of the pixel rect, width over height
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
    Vec3 ScreenToViewportPoint(const Vec3& screenPoint) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewportPoint) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(const Vec2& viewportPoint) const;
    Ray ScreenPointToRay(const Vec2& screenPoint) const;
};

}  // namespace engine
