/*
 * Adds each drag event's movement to the rect's position; if the object's transform is not a
 * RectTransform, the cast gives null and drags do nothing.
 */
#include "framework/ui/DraggableUIElement.h"

namespace dravent {

void DraggableUIElement::OnCreate() {
    _rt = dynamic_cast<engine::RectTransform*>(&GetTransform());
}

void DraggableUIElement::OnDrag(const engine::PointerEventData& data) {
    if (engine::RectTransform* rt = _rt.Get())
        rt->SetPosition(rt->Position() + engine::Vec3(data.delta.x, data.delta.y, 0));
}

}  // namespace dravent
