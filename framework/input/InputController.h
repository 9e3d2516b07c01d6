#pragma once
#include "engine/core/Component.h"
#include "framework/input/IInputController.h"

namespace dravent {

// Samples the primary pointer in its frame tick: touched (press), hold (every held frame, with
// the record from before this frame's sample), released (with the last held sample). One per
// run, kept across scene loads; a second one removes its own object.
class InputController final : public engine::Component, public IInputController {
    ENGINE_COMPONENT(InputController)
public:
    // The running service, or nullptr.
    static IInputController* Instance();

    MouseData GetMouseData() const override { return _mouseData; }
    MouseEvent& OnMouseTouchedEvent() override { return _onMouseTouchedEvent; }
    MouseEvent& OnMouseHoldEvent() override { return _onMouseHoldEvent; }
    MouseEvent& OnMouseReleasedEvent() override { return _onMouseReleasedEvent; }

    void OnCreate() override;
    void OnTick() override;
    void OnDestroy() override;

private:
    // Raised with a copy, so a listener keeps what it was handed.
    void RaiseWithCopy(MouseEvent& event) const;

    static InputController* _instance;

    MouseData _mouseData;
    MouseEvent _onMouseTouchedEvent;
    MouseEvent _onMouseHoldEvent;
    MouseEvent _onMouseReleasedEvent;
};

}  // namespace dravent
