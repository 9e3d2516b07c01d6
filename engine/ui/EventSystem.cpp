/*
 * Turns per-frame pointer state into press, drag, release and click calls on UI objects. A press
 * picks its press and drag targets from the graphic hit, and both are remembered until the
 * release, wherever the pointer goes meanwhile. Movement past the threshold starts the drag, and
 * the release ends everything and clears the state. One call can carry a press and a release
 * together, so the steps run in that order.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

template <class Handler>
SceneObject* EventSystem::FindHandler(SceneObject* from) {
    // The search starts at the object itself and skips disabled handlers, so a disabled control
    // lets an enabled one higher up answer.
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
        SceneObject& object = t->Owner();
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Component& c = object.ComponentAt(i);
            if (c.IsActiveAndEnabled() && dynamic_cast<Handler*>(&c)) return &object;
        }
    }
    return nullptr;
}

template <class Handler, class Call>
void EventSystem::Send(SceneObject* target, Call&& call) {
    if (!target) return;
    // Handlers may add or remove components, or destroy the object: collect first.
    _receivers.clear();
    for (size_t i = 0; i < target->ComponentCount(); ++i) {
        Component& c = target->ComponentAt(i);
        if (dynamic_cast<Handler*>(&c)) _receivers.emplace_back(&c);
    }
    for (const Ref<Component>& receiver : _receivers) {
        Component* c = receiver.Get();
        // Checked again right before the call, because an earlier receiver may have destroyed or
        // disabled this one.
        if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
    }
}

SceneObject* EventSystem::HitObject(const Vec2& position) {
    Graphic* hit = GetWorld().Module<UiSystem>().Raycast(position);
    _overUi = hit != nullptr;
    return hit ? &hit->Owner() : nullptr;
}

void EventSystem::OnInput() {
    if (const Input* input = GetWorld().FindModule<Input>()) {
        ProcessPointer(input->PointerDown(), input->PointerHeld(), input->PointerUp(),
                       input->PointerPosition());
    }
}

void EventSystem::ProcessPointer(bool down, bool held, bool up, const Vec2& position) {
    if (down) {
        SceneObject* hit = HitObject(position);
        SceneObject* press = FindHandler<PointerDownHandler>(hit);
        // A control that handles only clicks still becomes the press target, so the release has
        // something to match.
        if (!press) press = FindHandler<PointerClickHandler>(hit);
        _press = press;
        _drag = FindHandler<DragHandler>(hit);
        _pointerDown = true;
        _dragging = false;
        _pressPosition = _lastDragPosition = position;
        const PointerEventData data{position, {0, 0}, position};
        Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    }
    // A hold or release without a press seen here is ignored.
    if (!_pointerDown) return;

    // The release frame counts too, so a quick flick that ends in the frame it crosses the
    // threshold still gets its drag calls.
    if ((held || up) && _drag) {
        // Distance is measured from the press, not the last frame: with a threshold of 10, moving
        // by (6, 8) is just enough.
        if (!_dragging && glm::length(position - _pressPosition) >= _dragThreshold) {
            _dragging = true;
            const PointerEventData data{position, {0, 0}, _pressPosition};
            Send<BeginDragHandler>(_drag.Get(), [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
            // The early pointer-up lets the pressed control leave its pressed state, and clearing
            // _press prevents a click at release. When one object handles both, it keeps the
            // press.
            if (_press.Get() != _drag.Get()) {
                Send<PointerUpHandler>(_press.Get(),
                                       [&](PointerUpHandler& h) { h.OnPointerUp(data); });
                _press = nullptr;
            }
        }
        if (_dragging && position != _lastDragPosition) {
            // The first delta covers the whole way from the press position, so the distance spent
            // reaching the threshold is not lost.
            const PointerEventData data{position, position - _lastDragPosition, _pressPosition};
            _lastDragPosition = position;
            Send<DragHandler>(_drag.Get(), [&](DragHandler& h) { h.OnDrag(data); });
        }
    }

    if (up) {
        SceneObject* hit = HitObject(position);
        const PointerEventData data{position, {0, 0}, _pressPosition};
        SceneObject* press = _press.Get();
        Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        // The handler is looked up from whatever lies under the release, so letting go over
        // another child of the pressed control still clicks.
        if (press && FindHandler<PointerClickHandler>(hit) == press) {
            Send<PointerClickHandler>(press,
                                      [&](PointerClickHandler& h) { h.OnPointerClick(data); });
        }
        if (_dragging) {
            Send<EndDragHandler>(_drag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
        }
        _press = nullptr;
        _drag = nullptr;
        _pointerDown = _dragging = false;
    }
}

}  // namespace engine
