/*
 * Slides a content rect behind a view, by dragging or by a normalised position. Both routes
 * measure the content in the view's space with ContentInView, find the hidden length of an axis,
 * choose a shift that keeps the view covered and pass it to MoveContent. The scroll position is
 * not stored here; it is worked out from the two rects each time it is asked for.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kNoRoom = 1e-4f;  // hidden lengths below this do not scroll
}

void ScrollRect::Reflect(FieldVisitor& v) {
    Field(v, "content", _content);
    Field(v, "viewport", _viewport);
    Field(v, "horizontal", _horizontal);
    Field(v, "vertical", _vertical);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* viewport = _viewport.Get()) return viewport;
    return RectTransform::Of(&GetTransform());
}

bool ScrollRect::ContentInView(Extent& content, Extent& view) const {
    RectTransform* viewRect = View();
    RectTransform* contentRect = _content.Get();
    if (!viewRect || !contentRect) return false;
    const Rect r = viewRect->GetRect();
    view = {{r.XMin(), r.YMin()}, {r.XMax(), r.YMax()}};
    bool first = true;
    for (const Vec3& corner : contentRect->WorldCorners()) {
        // Taking the bounds of all four corners covers content that is rotated or scaled relative
        // to the view.
        const Vec2 p{viewRect->InverseTransformPoint(corner)};
        content.min = first ? p : glm::min(content.min, p);
        content.max = first ? p : glm::max(content.max, p);
        first = false;
    }
    return true;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Extent content, view;
    if (!ContentInView(content, view)) return 0;
    const float hidden =
        (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
    if (hidden <= kNoRoom) return 0;
    // With the view at 0 to 100 and the content at -50 to 250, 200 is hidden and the position is
    // 50 / 200 = 0.25.
    return Clamp01((view.min[axis] - content.min[axis]) / hidden);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    Extent content, view;
    if (!ContentInView(content, view)) return;
    const float hidden =
        (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
    if (hidden <= kNoRoom) return;
    // A NaN becomes 0 here, so that it cannot end up in the content's anchored position.
    value = std::isnan(value) ? 0.0f : Clamp01(value);
    Vec2 delta{0, 0};
    // The inverse of NormalizedPosition: in a view starting at 0 with 200 hidden, a value of 0.5
    // wants the content's min at -100, so from -50 it moves by -50.
    delta[axis] = (view.min[axis] - value * hidden) - content.min[axis];
    MoveContent(delta);
}

void ScrollRect::MoveContent(const Vec2& viewDelta) {
    RectTransform* contentRect = _content.Get();
    // Callers must have had true from ContentInView, since neither rect is checked here. The
    // anchored position is in the space of the content's parent, so the shift goes from view to
    // world to parent, as a vector that ignores their positions.
    const Vec3 world = View()->TransformVector({viewDelta.x, viewDelta.y, 0});
    const Transform* parent = contentRect->Parent();
    const Vec3 local = parent ? parent->InverseTransformVector(world) : world;
    contentRect->SetAnchoredPosition(contentRect->AnchoredPosition() + Vec2{local});
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    Extent content, view;
    RectTransform* viewRect = View();
    if (!_dragging || !viewRect || !ContentInView(content, view)) return;
    Vec2 delta{viewRect->InverseTransformVector({data.delta.x, data.delta.y, 0})};
    for (int axis = 0; axis < 2; ++axis) {
        const bool enabled = axis == 0 ? _horizontal : _vertical;
        const float hidden =
            (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
        if (!enabled || hidden <= kNoRoom) {
            delta[axis] = 0;
            continue;
        }
        // Keep the view covered: the content's min edge stays within [view.min - hidden, view.min].
        const float newMin =
            Clamp(content.min[axis] + delta[axis], view.min[axis] - hidden, view.min[axis]);
        // Keeps only the part of the drag that fits: with the content's min at -50 and the view's
        // at 0, a drag of 80 moves it 50.
        delta[axis] = newMin - content.min[axis];
    }
    if (delta != Vec2{0, 0}) MoveContent(delta);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    _dragging = false;
}

}  // namespace engine
