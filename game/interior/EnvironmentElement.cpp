/*
 * Shifts and tilts a piece of scenery in answer to the main camera. OnStart stores the camera's
 * pose and the element's position; OnTick works from those stored values rather than from the last
 * frame, so offsets do not add up over time. Without a main camera at start, the element stays
 * still.
 */
#include "game/interior/EnvironmentElement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

void EnvironmentElement::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_yMovementMultiplayer", _yMovementMultiplayer);
    engine::Field(v, "_rotationMultiplayer", _rotationMultiplayer);
}

void EnvironmentElement::OnStart() {
    _mainCamera = engine::Camera::Main(GetWorld());
    if (!_mainCamera) {
        GetWorld().Log().Warning("EnvironmentElement on '" + Owner().Name() +
                                 "': no main camera; the element stays where it is");
        return;
    }
    _startCameraPosition = _mainCamera->GetTransform().Position();
    _startCameraRotation = _mainCamera->GetTransform().Rotation();
    _startPosition = GetTransform().Position();
}

void EnvironmentElement::OnTick() {
    if (!_mainCamera) return;
    const engine::Transform& eye = _mainCamera->GetTransform();
    engine::Transform& self = GetTransform();

    // Tilts about the world x axis only; the half turn makes its forward point away.
    const engine::Vec3 toCamera = eye.Position() - self.Position();
    const engine::Vec3 look(0, toCamera.y, toCamera.z);
    // With the camera at the same height and depth there is no direction to look in, and the
    // rotation is kept.
    if (engine::SqrMagnitude(look) > 0)
        self.SetRotation(engine::LookRotation(look, engine::vec3::Up) *
                         engine::AngleAxis(180, engine::vec3::Up));

    // Positive when the camera has sunk: a camera 2 units higher lowers the element by 0.2 at the
    // default multiplier of 0.1.
    const float height = _startCameraPosition.y - eye.Position().y;
    // DeltaAngle takes the short way round, so pitches of 350 and 10 degrees differ by 20, not
    // 340.
    const float pitch = engine::DeltaAngle(engine::EulerAngles(eye.Rotation()).x,
                                           engine::EulerAngles(_startCameraRotation).x);
    self.SetPosition(
        _startPosition +
        engine::Vec3(0, height * _yMovementMultiplayer + pitch * _rotationMultiplayer, 0));
}

}  // namespace game
