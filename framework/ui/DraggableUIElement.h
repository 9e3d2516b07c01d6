#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace dravent {

// Follows the pointer while it is dragged: each drag event moves it by the event's delta, in
// screen pixels, without clamping.
class DraggableUIElement : public engine::Component, public engine::DragHandler {
    ENGINE_COMPONENT(DraggableUIElement)
public:
    void OnCreate() override;
    void OnDrag(const engine::PointerEventData& data) override;

private:
    engine::Ref<engine::RectTransform> _rt;
};

}  // namespace dravent
