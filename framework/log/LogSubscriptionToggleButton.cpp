/*
 * Ties a Toggle on the same object to the on-screen log for as long as this component is enabled.
 */
#include "framework/log/LogSubscriptionToggleButton.h"

#include "engine/ui/Toggle.h"
#include "framework/log/UILoggerController.h"

namespace dravent {

void LogSubscriptionToggleButton::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_statusText", _statusText);
}

void LogSubscriptionToggleButton::OnEnable() {
    if (auto* toggle = GetComponent<engine::Toggle>())
        _toggleListener = toggle->OnValueChanged().Add([](bool on) {
            // Looked up at each change instead of being held, so the controller may come and go;
            // without one the change is ignored.
            if (IUILoggerController* controller = UILoggerController::Instance())
                controller->SetIsSubscribed(on);
        });
}

void LogSubscriptionToggleButton::OnDisable() {
    if (auto* toggle = GetComponent<engine::Toggle>())
        toggle->OnValueChanged().Remove(_toggleListener);
    _toggleListener = 0;
}

}  // namespace dravent
