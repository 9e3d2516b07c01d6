#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;

// A view onto a larger content rect, moved by dragging. The normalised positions run from 0
// (the left or bottom end of the content in view) to 1 (the right or top end). Movement is
// clamped: the content never leaves a gap in the view, and an axis along which the content is
// no longer than the view does not move (its position reads 0).
class ScrollRect : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    void Reflect(FieldVisitor& v) override;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The viewport, or the scroll rect's own rect when none is set.
    RectTransform* Viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    RectTransform* View() const;
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool v) { _horizontal = v; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool v) { _vertical = v; }
    bool IsDragging() const { return _dragging; }

    float HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    float VerticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
    // Axis 0 is horizontal, 1 vertical. Values are clamped to 0..1.
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    struct Extent {
        Vec2 min{0}, max{0};
    };
    // The content's bounds in the view's space; false when something is missing.
    bool ContentInView(Extent& content, Extent& view) const;
    // Moves the content by a vector given in the view's space.
    void MoveContent(const Vec2& viewDelta);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    bool _dragging = false;
};

}  // namespace engine
