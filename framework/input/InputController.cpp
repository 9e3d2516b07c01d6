/*
 * Turns the pointer state of the engine's Input module into touched, hold and released events.
 * OnTick works only for the instance that OnCreate claimed, so a second controller raises nothing.
 * One record runs through the touch: reset on press, advanced on each held frame, reset again
 * after release.
 */
#include "framework/input/InputController.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/util/ServiceInstance.h"

namespace dravent {

InputController* InputController::_instance = nullptr;

IInputController* InputController::Instance() {
    return _instance;
}

void InputController::OnCreate() {
    if (!ServiceInstance::Claim(_instance, *this)) return;
    // The engine's Input module follows one pointer only (the first finger), so there is no
    // multi-touch to switch off here.
    _mouseData = MouseData::GetDefaultFromUpdate();
}

void InputController::OnDestroy() {
    ServiceInstance::Release(_instance, *this);
}

void InputController::RaiseWithCopy(MouseEvent& event) const {
    if (event.Empty()) return;
    const MouseData snapshot = _mouseData;
    event.Raise(snapshot);
}

void InputController::OnTick() {
    if (_instance != this) return;
    const engine::Input* input = GetWorld().FindModule<engine::Input>();
    if (!input) return;
    if (input->PointerDown()) {
        _mouseData = MouseData::GetDefaultFromUpdate();
        RaiseWithCopy(_onMouseTouchedEvent);
    }
    if (input->PointerHeld()) {
        // Raised before sampling: the record still holds the last sample's position while
        // Position() is live, so GetWorldDelta covers the movement since then. Sampled first, both
        // would be equal and the delta zero.
        RaiseWithCopy(_onMouseHoldEvent);
        _mouseData = MouseData(_mouseData, input->PointerPosition());
    }
    if (input->PointerUp()) {
        RaiseWithCopy(_onMouseReleasedEvent);
        _mouseData = MouseData::GetDefaultFromUpdate();
    }
}

}  // namespace dravent
