/*
 * Routes a released touch to the crane and moves the crane point and camera pivots as the house
 * grows, wins or restarts. InitGameplayController has to run first: it adds the input listener and
 * records the start poses that ResetWorld restores and the win flight begins from. A release then
 * passes through MouseTouchedEvent and the checks in ReleasedAt before ThrowBlock reaches the
 * crane. NextStruct and LiftCraneForWin both derive their heights from FollowPoint, so crane and
 * camera follow the level's last floor. Moves of one transform replace each other by killing its
 * running tweens first.
 */
#include "game/core/GameplayController.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/vcam/VirtualCamera.h"
#include "framework/input/InputController.h"
#include "game/core/Crane.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/WorldManager.h"
#include "game/services/GamePause.h"

namespace game {

using Enums::GameStateType;

void GameplayController::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_crane", _crane);
    engine::Field(v, "_craneMovementOffset", _craneMovementOffset);
    engine::Field(v, "_cameraFirstPivot", _cameraFirstPivot);
    engine::Field(v, "_cameraSecondPivot", _cameraSecondPivot);
    engine::Field(v, "_cameraMovementOffset", _cameraMovementOffset);
    engine::Field(v, "_roomHeight", _roomHeight);
    engine::Field(v, "_durationWinAnimation", _durationWinAnimation);
    engine::Field(v, "_craneWinLift", _craneWinLift);
    engine::Field(v, "_cinematicCamera", _cinematicCamera);
    engine::Field(v, "_projectorsFar", _projectorsFar);
}

game::Crane* GameplayController::Crane() const {
    return _crane.Get();
}

// The start poses are read again on each call, unlike the listener, which is added once. Call it
// while the first pivot stands at its start, because ResetWorld returns the camera to whatever is
// recorded here.
void GameplayController::InitGameplayController() {
    // Once per controller: entering Init again must not double every throw.
    if (!_inputService) {
        auto* input = dynamic_cast<dravent::InputController*>(dravent::InputController::Instance());
        if (input) {
            _inputService = input;
            _releasedListener = input->OnMouseReleasedEvent().Add(
                [this](const dravent::IMouseData& data) { MouseTouchedEvent(data); });
        } else {
            GetWorld().Log().Warning(
                "GameplayController: no input service; taps will not throw blocks");
        }
    }
    if (_cameraFirstPivot) _startCameraPosition = _cameraFirstPivot->Position();
    _startCranePointPosition = engine::Vec3(0, _craneMovementOffset, 0);
    if (_cinematicCamera) {
        _startCinematicCameraOffset = _cinematicCamera->FollowOffset();
        _startCinematicCameraTrackedOffset = _cinematicCamera->TrackedObjectOffset();
    }
    if (_crane && _crane->ArrowFollowingPoint())
        _crane->ArrowFollowingPoint()->SetPosition(_startCranePointPosition);
}

void GameplayController::OnDestroy() {
    // The input service outlives the game scene; a listener left behind would call a dead object.
    if (auto* input = dynamic_cast<dravent::InputController*>(_inputService.Get()))
        input->OnMouseReleasedEvent().Remove(_releasedListener);
    _inputService = nullptr;
}

// The share stays 0 without an input module or with a screen height of 0. That counts as the
// bottom edge, so such a release can still throw in test mode. A release at y 960 on a 1920 high
// screen gives 0.5.
void GameplayController::MouseTouchedEvent(const dravent::IMouseData& mouseData) {
    float share = 0;
    if (auto* input = GetWorld().FindModule<engine::Input>(); input && input->ScreenSize().y > 0)
        share = mouseData.Position().y / static_cast<float>(input->ScreenSize().y);
    ReleasedAt(share);
}

void GameplayController::ReleasedAt(float screenHeightShare) {
    GameManager* game = GameManager::Instance();
    if (!game || game->CurrentGameState() != GameStateType::Gameplay) return;
    // In test mode a share of 0.95 is ignored and 0.5 goes on; outside test mode the whole screen
    // throws.
    if (game->IsTest() && screenHeightShare >= kTestButtonsShare) return;
    if (const GamePause* pause = GamePause::Instance(); pause && pause->SwallowsTap()) return;
    ThrowBlock();
}

void GameplayController::ThrowBlock() {
    if (_crane) _crane->ThrowBlock();
}

engine::Vec3 GameplayController::FollowPoint() const {
    engine::Vec3 floor{0};
    Level* level = GameManager::CurrentLevel();
    if (level && level->CenterizePoint()) floor = level->CenterizePoint()->Position();
    return floor + engine::Vec3(0, _roomHeight, 0);
}

// With the last floor at y 3, a room height of 1, a crane offset of 2 and a camera offset of 0.5,
// the crane point rises to 6 and the camera pivot to 4.5. The crane point changes only its height,
// while the pivot also takes the floor's x and z.
void GameplayController::NextStruct() {
    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    const engine::Vec3 follow = FollowPoint();
    if (engine::Transform* point = _crane ? _crane->ArrowFollowingPoint() : nullptr) {
        // A tween still running from the previous floor would write the same position and compete
        // with the new one.
        tweens.KillAll(*point);
        engine::TweenPosition(tweens, *point, engine::Axis::Y, follow.y + _craneMovementOffset,
                              0.3f)
            .SetEase(engine::Ease::InOutQuad);
    }
    if (_cameraFirstPivot) {
        tweens.KillAll(*_cameraFirstPivot);
        engine::TweenPosition(tweens, *_cameraFirstPivot,
                              follow + engine::Vec3(0, _cameraMovementOffset, 0), 0.5f)
            .SetEase(engine::Ease::InOutSine);
    }
}

// Tweens are killed before each value is written back, since a live tween would overwrite it on
// its next step. Every part is optional and skipped when unset.
void GameplayController::ResetWorld() {
    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    if (_cameraFirstPivot) {
        tweens.KillAll(*_cameraFirstPivot);
        _cameraFirstPivot->SetPosition(_startCameraPosition);
    }
    if (_cameraSecondPivot) {
        tweens.KillAll(*_cameraSecondPivot);
        // The second pivot has no recorded start; local zero places it exactly on its parent.
        _cameraSecondPivot->SetLocalPosition(engine::Vec3(0));
    }
    if (engine::Transform* point = _crane ? _crane->ArrowFollowingPoint() : nullptr) {
        // A rise or arm move still running would carry the point off its start again.
        tweens.KillAll(*point);
        point->SetPosition(_startCranePointPosition);
    }
    if (_cinematicCamera) {
        // The win flight's float tween would keep writing the offsets.
        tweens.KillAll(*this);
        _cinematicCamera->SetFollowOffset(_startCinematicCameraOffset);
        _cinematicCamera->SetTrackedObjectOffset(_startCinematicCameraTrackedOffset);
        _cinematicCamera->SetGroupFramingSize(kResetFramingSize);
    }
    if (_crane) _crane->ResetCrane();
}

// The stored level number is left alone, so the same level is built again as long as nothing has
// advanced it.
void GameplayController::ReloadLevel() {
    ResetWorld();
    GameManager* game = GameManager::Instance();
    if (game && game->WorldManager())
        game->WorldManager()->GenerateLevel(GameManager::CurrentLevelNumber());
}

// Call it while the state is still Win after a win. Once the state has changed, the number would
// advance a second time, for example from 4 to 6 instead of 5.
void GameplayController::NextLevel() {
    ResetWorld();
    GameManager* game = GameManager::Instance();
    // A win has stored the next number already (GameManager::EnterWin).
    if (!game || game->CurrentGameState() != GameStateType::Win) GameManager::AdvanceLevelNumber();
    if (game && game->WorldManager())
        game->WorldManager()->GenerateLevel(GameManager::CurrentLevelNumber());
}

// The target is measured from FollowPoint and not from the point's current height, so repeated
// calls do not add up. Floor 3, room height 1, offset 2 and lift 3 give y 9. A lift of 0 or less
// leaves the crane where it is.
void GameplayController::LiftCraneForWin() {
    engine::Transform* point = _crane ? _crane->ArrowFollowingPoint() : nullptr;
    if (!point || _craneWinLift <= 0) return;
    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    tweens.KillAll(*point);
    engine::TweenPosition(tweens, *point, engine::Axis::Y,
                          FollowPoint().y + _craneMovementOffset + _craneWinLift, 0.3f)
        .SetEase(engine::Ease::InOutQuad);
}

void GameplayController::CameraWinMovement(std::function<void()> callback) {
    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    const float duration = _durationWinAnimation;
    if (_cameraFirstPivot)
        engine::TweenPosition(tweens, *_cameraFirstPivot, engine::Axis::X, 0, duration);
    // The target is a world height, the one recorded for the first pivot, although ResetWorld
    // later clears this pivot in local space.
    if (_cameraSecondPivot)
        engine::TweenPosition(tweens, *_cameraSecondPivot, engine::Axis::Y, _startCameraPosition.y,
                              duration)
            .SetEase(engine::Ease::InOutSine);
    if (_cinematicCamera) {
        // The framing size changes at once, not along the flight, and keeps its value until
        // ResetWorld sets kResetFramingSize.
        if (Level* level = GameManager::CurrentLevel())
            _cinematicCamera->SetGroupFramingSize(level->CameraGroupFarmingSize());
        // One float running from 0 to 1 drives both offsets, so they stay in step. They start from
        // the recorded offsets, not the camera's current ones, so each flight follows the same
        // path. A follow offset of (0, 3, -9) is at (0, 4, -12) when the value is 0.5.
        tweens
            .VirtualFloat(0, 1, duration,
                          [this](float value) {
                              // The camera can disappear while the tween is still running.
                              if (!_cinematicCamera) return;
                              const engine::Vec3 follow = _startCinematicCameraOffset;
                              const engine::Vec3 tracked = _startCinematicCameraTrackedOffset;
                              _cinematicCamera->SetFollowOffset(engine::LerpUnclamped(
                                  follow, engine::Vec3(follow.x, 5, -15), value));
                              _cinematicCamera->SetTrackedObjectOffset(engine::LerpUnclamped(
                                  tracked, engine::Vec3(tracked.x, 0, tracked.z), value));
                          })
            .SetEase(engine::Ease::InOutSine)
            .SetTarget(this);
    }
    // The callback is timed by the duration alone, so it comes even when no pivot or camera is
    // set. It has this controller as its target, like the float tween above, so killing the
    // controller's tweens cancels both.
    if (callback)
        tweens.DelayedCall(duration, [callback = std::move(callback)] { callback(); })
            .SetTarget(this);
}

}  // namespace game
