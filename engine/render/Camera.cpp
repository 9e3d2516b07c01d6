/*
 * Holds a camera's settings and turns them, with its transform, into the RenderCamera that View()
 * returns. The setters refuse unusable numbers through Complain() and keep the old value, while
 * Reflect() exposes the fields directly, so OnEnable() repeats the checks before it registers the
 * camera with Graphics; OnDisable() takes it out again. Main() asks Graphics for the main camera
 * and gives nullptr without a world or that module.
 */
#include "engine/render/Camera.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {
// However narrow the view, the fitted field stays short of a fish-eye.
constexpr float kMaximumFittedFieldOfView = 120;
}  // namespace

void Camera::Reflect(FieldVisitor& v) {
    Field(v, "projection", _projection);
    Field(v, "fieldOfView", _fieldOfView);
    Field(v, "referenceAspect", _referenceAspect);
    Field(v, "orthographicSize", _orthographicSize);
    Field(v, "nearClipPlane", _nearClip);
    Field(v, "farClipPlane", _farClip);
    Field(v, "clearFlags", _clearFlags);
    Field(v, "backgroundColor", _backgroundColor);
    Field(v, "cullingMask", _cullingMask);
    Field(v, "rect", _viewport);
    Field(v, "depth", _depth);
    Field(v, "targetTexture", _targetTexture);
}

Camera* Camera::Main(World& world) {
    Graphics* graphics = world.FindModule<Graphics>();
    return graphics ? graphics->MainCamera() : nullptr;
}

Camera* Camera::Main() {
    World* world = World::Current();
    return world ? Main(*world) : nullptr;
}

void Camera::Complain(const char* what, float value) const {
    if (World* world = Owner().FindWorld())
        world->Log().Error(fmt::format("Camera '{}': {} {} is not usable; kept {}", Owner().Name(),
                                       what, value, what));
}

void Camera::SetOrthographic(bool orthographic) {
    _projection = orthographic ? CameraProjection::Orthographic : CameraProjection::Perspective;
}

// The negated test also refuses NaN, for which both comparisons are false; the other numeric
// setters do the same.
void Camera::SetFieldOfView(float degrees) {
    if (!(degrees > 0 && degrees < 180)) return Complain("field of view", degrees);
    _fieldOfView = degrees;
}

// Zero is allowed and switches the fitting off.
void Camera::SetReferenceAspect(float aspect) {
    if (!(aspect >= 0 && std::isfinite(aspect))) return Complain("reference aspect", aspect);
    _referenceAspect = aspect;
}

// Widens the angle on narrow views so that the width seen at the reference aspect stays in sight.
// With a field of 60 degrees and an aspect half the reference, tan(30) = 0.577 doubles to 1.155,
// which gives about 98 degrees. At a third of the reference it reaches the 120 degree cap, and
// still narrower views lose width.
float Camera::FittedFieldOfView(float aspect) const {
    if (!(_referenceAspect > 0 && aspect > 0 && aspect < _referenceAspect)) return _fieldOfView;
    const float halfTan = std::tan(_fieldOfView * 0.5f * kDeg2Rad) * _referenceAspect / aspect;
    return std::min(2 * std::atan(halfTan) * kRad2Deg, kMaximumFittedFieldOfView);
}

void Camera::SetOrthographicSize(float size) {
    if (!(size > 0 && std::isfinite(size))) return Complain("orthographic size", size);
    _orthographicSize = size;
}

// Each plane is checked against the other's current value, so order matters: going from 1..100 to
// 200..500 needs the far plane set first.
void Camera::SetNearClipPlane(float distance) {
    if (!(distance > 0 && distance < _farClip)) return Complain("near clip plane", distance);
    _nearClip = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!(distance > _nearClip && std::isfinite(distance)))
        return Complain("far clip plane", distance);
    _farClip = distance;
}

RenderCamera Camera::View() const {
    RenderCamera c;
    const Transform& t = GetTransform();
    c.position = t.Position();
    c.rotation = t.Rotation();
    c.projection = _projection;
    c.fieldOfView = _fieldOfView;
    c.orthographicSize = _orthographicSize;
    c.nearClip = _nearClip;
    c.farClip = _farClip;
    c.viewport = _viewport;
    c.clearFlags = _clearFlags;
    c.backgroundColor = _backgroundColor;
    c.cullingMask = _cullingMask;
    c.target = _targetTexture.Get();
    if (c.target) {
        c.targetSize = c.target->Size();
    } else {
        World* world = Owner().FindWorld();
        Graphics* graphics = world ? world->FindModule<Graphics>() : nullptr;
        // Without a Graphics module a fixed portrait size stands in, so the view still has a
        // target size.
        c.targetSize = graphics ? graphics->ScreenSize() : Vec2i(540, 960);
    }
    // Done last, as Aspect() is asked of the view once its viewport and target size are filled in.
    c.fieldOfView = FittedFieldOfView(c.Aspect());
    return c;
}

Result<void> Camera::Render() {
    return GetWorld().Module<Graphics>().RenderCamera(*this);
}

void Camera::OnEnable() {
    // Values from a scene file skip the setters; the same checks apply.
    const Camera defaults;
    if (!(_fieldOfView > 0 && _fieldOfView < 180)) {
        Complain("field of view", _fieldOfView);
        _fieldOfView = defaults._fieldOfView;
    }
    if (!(_referenceAspect >= 0 && std::isfinite(_referenceAspect))) {
        Complain("reference aspect", _referenceAspect);
        _referenceAspect = defaults._referenceAspect;
    }
    if (!(_orthographicSize > 0 && std::isfinite(_orthographicSize))) {
        Complain("orthographic size", _orthographicSize);
        _orthographicSize = defaults._orthographicSize;
    }
    // The pair is reset together, since one kept value might not be in order with the other's
    // default.
    if (!(_nearClip > 0 && _farClip > _nearClip && std::isfinite(_farClip))) {
        Complain("clip range starting at", _nearClip);
        _nearClip = defaults._nearClip;
        _farClip = defaults._farClip;
    }
    GetWorld().Module<Graphics>().AddCamera(*this);
}

void Camera::OnDisable() {
    if (Graphics* graphics = GetWorld().FindModule<Graphics>()) graphics->RemoveCamera(*this);
}

}  // namespace engine
