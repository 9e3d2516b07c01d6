#pragma once
// What the event system tells UI components about the primary pointer. A component takes an
// event by deriving from its handler; the event goes to the nearest object, from the one under
// the pointer up through its ancestors, that has a component taking it.
#include "engine/math/MathTypes.h"

namespace engine {

struct PointerEventData {
    Vec2 position{0};       // screen pixels, origin bottom left
    Vec2 delta{0};          // since the previous drag event (drags only)
    Vec2 pressPosition{0};  // where the press began
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and a release on the same object, with no drag that took the press away.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
