#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class VirtualCamera;
}
namespace dravent {
class IMouseData;
}

namespace game {

class Crane;

// Turns a released touch into a throw, raises crane and camera with the house, flies the camera
// out on a win and resets the world for a retry or the next level.
class GameplayController : public engine::Component {
    ENGINE_COMPONENT(GameplayController)
public:
    // Group framing size after every reset, whatever the level asked for.
    static constexpr float kResetFramingSize = 0.8f;
    // Test mode keeps the top tenth of the screen for its buttons.
    static constexpr float kTestButtonsShare = 0.9f;

    void Reflect(engine::FieldVisitor& v) override;
    void OnDestroy() override;

    void InitGameplayController();
    void MouseTouchedEvent(const dravent::IMouseData& mouseData);
    // The throw for a pointer at this height share of the screen (0 bottom, 1 top).
    void ReleasedAt(float screenHeightShare);
    void ThrowBlock();
    void NextStruct();
    void ResetWorld();
    void ReloadLevel();
    void NextLevel();
    void CameraWinMovement(std::function<void()> callback);
    // Raises the crane's following point by the win lift, so the empty hook is clear of the
    // finished house before it is gathered onto the turntable.
    void LiftCraneForWin();

    game::Crane* Crane() const;
    float ProjectorsFar() const { return _projectorsFar; }
    float CraneMovementOffset() const { return _craneMovementOffset; }
    // The level's last-floor point raised by the room height (from the origin when unset).
    engine::Vec3 FollowPoint() const;

private:
    engine::Ref<game::Crane> _crane;
    float _craneMovementOffset = 2;
    engine::Ref<engine::Transform> _cameraFirstPivot;
    engine::Ref<engine::Transform> _cameraSecondPivot;
    float _cameraMovementOffset = 0.5f;
    float _roomHeight = 1;
    float _durationWinAnimation = 0.7f;
    float _craneWinLift = 0;  // height the hook rises by at a win
    engine::Ref<engine::VirtualCamera> _cinematicCamera;
    float _projectorsFar = 10;
    engine::Vec3 _startCameraPosition{0};
    engine::Vec3 _startCranePointPosition{0};
    engine::Vec3 _startCinematicCameraOffset{0};
    engine::Vec3 _startCinematicCameraTrackedOffset{0};
    // The input service listened to, so the listener can go when this controller does.
    engine::Ref<engine::Component> _inputService;
    uint64_t _releasedListener = 0;
};

}  // namespace game
