/*
 * Shifts the sky vertically in answer to the main camera's height and tilt. OnStart records the
 * camera's pose and the sky's local position, and OnLateTick derives a new position from them each
 * time. Offsets are not accumulated, so the sky returns to its starting height when the camera
 * does.
 */
#include "game/interior/Sky.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

void Sky::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_yMovementMultiplayer", _yMovementMultiplayer);
    engine::Field(v, "_yMovementByRotationMultiplayer", _yMovementByRotationMultiplayer);
}

void Sky::OnStart() {
    // Looked up once: a camera that becomes the main one later is not followed.
    _mainCamera = engine::Camera::Main(GetWorld());
    if (!_mainCamera) {
        GetWorld().Log().Warning("Sky on '" + Owner().Name() +
                                 "': no main camera; the sky stays where it is");
        return;
    }
    const engine::Transform& eye = _mainCamera->GetTransform();
    _startCameraPosition = eye.Position();
    _startLocalPosition = GetTransform().LocalPosition();
    _startForward = eye.Forward();
    _startCameraRotation = eye.Rotation();
}

void Sky::OnLateTick() {
    if (!_mainCamera) return;
    const engine::Transform& eye = _mainCamera->GetTransform();
    // The rotation is applied to the already turned forward axis, so the sky answers a tilt
    // about twice as strongly as the view itself turns.
    const float tilt =
        (eye.Rotation() * eye.Forward()).y - (_startCameraRotation * _startForward).y;
    // With a multiplier of 0.1, a camera climbing from y = 2 to y = 7 lowers the sky by 0.5. An
    // upward tilt lowers it as well.
    const float rise = _yMovementMultiplayer * (_startCameraPosition.y - eye.Position().y) -
                       _yMovementByRotationMultiplayer * tilt;
    GetTransform().SetLocalPosition(_startLocalPosition + engine::Vec3(0, rise, 0));
}

}  // namespace game
