#pragma once
#include "engine/core/Event.h"
#include "framework/input/MouseData.h"

namespace dravent {

// The input service: the primary pointer as touched, hold and released events, each handing
// its listeners a snapshot of the pointer data.
class IInputController {
public:
    using MouseEvent = engine::Event<const IMouseData&>;

    virtual ~IInputController() = default;
    // A copy of the live record.
    virtual MouseData GetMouseData() const = 0;
    virtual MouseEvent& OnMouseTouchedEvent() = 0;
    virtual MouseEvent& OnMouseHoldEvent() = 0;
    virtual MouseEvent& OnMouseReleasedEvent() = 0;
};

}  // namespace dravent
