#pragma once
#include "engine/core/Component.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class World;

// A view of the scene from its object's pose, looking along +z. Screen points are pixels of its
// target (its target texture, else the screen) from the bottom left; viewport points are 0..1
// of its own viewport rect; z is the distance in front of the camera.
class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    void Reflect(FieldVisitor& v) override;

    // The world's main camera (see Graphics::MainCamera); nullptr when there is none.
    static Camera* Main(World& world);
    static Camera* Main();  // in the current world

    bool Orthographic() const { return _projection == CameraProjection::Orthographic; }
    void SetOrthographic(bool orthographic);
    float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    // Width over height at which the field of view holds as set; 0 (the default) for every
    // shape. On a narrower view the vertical field widens so the horizontal one stays what it
    // is at this shape: a taller phone sees more above and below, not less to the sides.
    float ReferenceAspect() const { return _referenceAspect; }
    void SetReferenceAspect(float aspect);
    // The vertical field of view drawn with at this aspect.
    float FittedFieldOfView(float aspect) const;
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    float NearClipPlane() const { return _nearClip; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return _farClip; }
    void SetFarClipPlane(float distance);
    ClearFlags GetClearFlags() const { return _clearFlags; }
    void SetClearFlags(ClearFlags flags) { _clearFlags = flags; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
    Rect ViewportRect() const { return _viewport; }
    void SetViewportRect(const Rect& rect) { _viewport = rect; }
    float Depth() const { return _depth; }  // screen cameras draw in rising depth
    void SetDepth(float depth) { _depth = depth; }
    RenderTarget* TargetTexture() const { return _targetTexture.Get(); }
    void SetTargetTexture(RenderTarget* target) { _targetTexture = target; }

    int PixelWidth() const { return View().PixelWidth(); }
    int PixelHeight() const { return View().PixelHeight(); }
    float Aspect() const { return View().Aspect(); }
    Vec3 WorldToScreenPoint(const Vec3& world) const { return View().WorldToScreenPoint(world); }
    Vec3 WorldToViewportPoint(const Vec3& world) const {
        return View().WorldToViewportPoint(world);
    }
    Vec3 ScreenToWorldPoint(const Vec3& screen) const { return View().ScreenToWorldPoint(screen); }
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const {
        return View().ViewportToWorldPoint(viewport);
    }
    Vec3 ScreenToViewportPoint(const Vec3& screen) const {
        return View().ScreenToViewportPoint(screen);
    }
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const {
        return View().ViewportToScreenPoint(viewport);
    }
    Ray ScreenPointToRay(const Vec2& screen) const { return View().ScreenPointToRay(screen); }
    Ray ViewportPointToRay(const Vec2& viewport) const {
        return View().ViewportPointToRay(viewport);
    }

    // Draws this camera now (into its target texture, or the screen).
    Result<void> Render();
    // The camera as the renderer sees it, at the current pose and target size.
    RenderCamera View() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Complain(const char* what, float value) const;

    CameraProjection _projection = CameraProjection::Perspective;
    float _fieldOfView = 60;
    float _referenceAspect = 0;
    float _orthographicSize = 5;
    float _nearClip = 0.3f;
    float _farClip = 1000;
    ClearFlags _clearFlags = ClearFlags::SolidColor;
    Color _backgroundColor{0.19f, 0.3f, 0.47f, 1};
    uint32_t _cullingMask = 0xffffffffu;
    Rect _viewport{0, 0, 1, 1};
    float _depth = 0;
    Ref<RenderTarget> _targetTexture;
};

}  // namespace engine

ENGINE_ENUM(engine::CameraProjection, (Perspective, 0), (Orthographic, 1))
ENGINE_ENUM(engine::ClearFlags, (SolidColor, 0), (DepthOnly, 1), (Nothing, 2))
