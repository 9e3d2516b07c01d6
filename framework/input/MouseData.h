#pragma once
#include <optional>

#include "framework/input/IMouseData.h"

namespace dravent {

// The pointer's record during one touch; a plain value, copied when handed to listeners so that
// later samples do not change what a listener was given. Times and the live position come from
// the running world.
class MouseData final : public IMouseData {
public:
    // Fresh: not touching, no previous position, no drag.
    MouseData() = default;
    // The next sample after `previous`, with the pointer at `mousePosition`.
    MouseData(const MouseData& previous, const engine::Vec2& mousePosition);
    MouseData(const MouseData&) = default;
    MouseData& operator=(const MouseData&) = default;

    // A fresh record stamped with the current scaled and unscaled time.
    static MouseData GetDefaultFromUpdate();
    static MouseData GetDefault(float touchTime, float touchTimeUnscaled);

    bool IsTouching() const override { return _isTouching; }
    float TouchTimeScaled() const override { return _touchTimeScaled; }
    float TouchTimeUnscaled() const override { return _touchTimeUnscaled; }
    float SummaryDragDistance() const override { return _summaryDragDistance; }
    engine::Vec2 SummaryDragDelta() const override { return _summaryDragDelta; }
    engine::Vec2 FrameDragDelta() const override { return _frameDragDelta; }
    engine::Vec2 Position() const override;
    std::optional<engine::Vec2> PrevMousePos() const override { return _previousFramePosition; }
    float TouchDurationScaled() const override;
    float TouchDurationUnscaled() const override;

    engine::Vec3 GetWorldDelta(const engine::Camera* camera = nullptr,
                               std::optional<engine::Plane> plane = {}) const override;
    std::optional<engine::Vec3> GetWorldPosition(
        const engine::Camera* camera = nullptr,
        std::optional<engine::Plane> plane = {}) const override;
    bool GetRaycastHit(engine::PhysicsHit& raycastHit,
                       const engine::Camera* camera = nullptr) const override;
    bool GetRaycastHits(engine::PhysicsHit& previous, engine::PhysicsHit& current,
                        const engine::Camera* camera = nullptr) const override;

    // The plane z = 0, facing the default camera.
    static engine::Plane DefaultPlane();

private:
    bool _isTouching = false;
    float _touchTimeScaled = 0;
    float _touchTimeUnscaled = 0;
    std::optional<engine::Vec2> _previousFramePosition;
    float _summaryDragDistance = 0;
    engine::Vec2 _summaryDragDelta{0};
    engine::Vec2 _frameDragDelta{0};
};

}  // namespace dravent
