#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace game {

// Moves the sky with the main camera as it climbs and tilts, relative to where both started.
class Sky : public engine::Component {
    ENGINE_COMPONENT(Sky)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnStart() override;
    void OnLateTick() override;

private:
    float _yMovementMultiplayer = 0.1f;
    float _yMovementByRotationMultiplayer = 0.1f;

    engine::Ref<engine::Camera> _mainCamera;
    engine::Vec3 _startCameraPosition{0};
    engine::Vec3 _startLocalPosition{0};
    engine::Vec3 _startForward{0, 0, 1};
    engine::Quat _startCameraRotation{1, 0, 0, 0};
};

}  // namespace game
