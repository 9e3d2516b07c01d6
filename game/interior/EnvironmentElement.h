#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace game {

// Distant scenery that tilts to face away from the main camera and moves with its height and
// pitch, relative to where both started.
class EnvironmentElement : public engine::Component {
    ENGINE_COMPONENT(EnvironmentElement)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnStart() override;
    void OnTick() override;

private:
    float _yMovementMultiplayer = 0.1f;
    float _rotationMultiplayer = 0;

    engine::Ref<engine::Camera> _mainCamera;
    engine::Vec3 _startCameraPosition{0};
    engine::Vec3 _startPosition{0};
    engine::Quat _startCameraRotation{1, 0, 0, 0};
};

}  // namespace game
