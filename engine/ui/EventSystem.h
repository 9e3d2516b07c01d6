#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Component;
class SceneObject;

// Routes the primary pointer to UI controls. A press goes to the top-most graphic under the
// pointer that takes raycasts (canvas sort order, then sibling order; canvas groups that do
// not block raycasts let it through), and from there to the nearest object up the tree that
// handles it. A click is a press and a release on the same object; a drag that starts on a
// different object than the press (a scroll view around a button) takes the press away.
class EventSystem final : public WorldModule {
public:
    explicit EventSystem(World& world) : WorldModule(world) {}
    int Order() const override { return -50; }  // after the Input module has sampled

    // Reads the Input module's pointer, when there is one.
    void OnInput() override;
    // One frame of the pointer: pressed this frame, held, released this frame, where.
    void ProcessPointer(bool down, bool held, bool up, const Vec2& position);

    // Whether the pointer's last press or release was over a graphic that takes raycasts.
    bool IsPointerOverUi() const { return _overUi; }
    SceneObject* PressedObject() const { return _press.Get(); }
    SceneObject* DraggedObject() const { return _dragging ? _drag.Get() : nullptr; }
    // How far the pointer must move, in pixels, before a press becomes a drag.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }

private:
    template <class Handler>
    static SceneObject* FindHandler(SceneObject* from);
    template <class Handler, class Call>
    void Send(SceneObject* target, Call&& call);
    SceneObject* HitObject(const Vec2& position);

    Ref<SceneObject> _press, _drag;
    bool _pointerDown = false, _dragging = false, _overUi = false;
    Vec2 _pressPosition{0}, _lastDragPosition{0};
    float _dragThreshold = 10;
    std::vector<Ref<Component>> _receivers;
};

}  // namespace engine
