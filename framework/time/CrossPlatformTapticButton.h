#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "framework/time/TapticType.h"

namespace dravent {

// Fires its haptic feedback when the UI event system reports a click on its object.
class CrossPlatformTapticButton : public engine::Component, public engine::PointerClickHandler {
    ENGINE_COMPONENT(CrossPlatformTapticButton)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnPointerClick(const engine::PointerEventData& data) override;

    TapticType GetTapticType() const { return _tapticType; }

private:
    TapticType _tapticType = TapticType::Selection;
};

}  // namespace dravent
