/*
 * Turns anchors, pivot and offsets into rects, and works back from a wanted size or position to
 * the offsets that produce it. The functions keep no state: ChildRect combines RectSize and
 * PivotPoint, and the setters write only to the RectAnchors they are given.
 */
#include "engine/ui/RectLayout.h"

#include <cassert>

namespace engine {

Vec2 RectSize(const RectAnchors& anchors, const Vec2& parentSize) {
    // With a parent 200 wide, anchors at 0.25 and 0.75 and a sizeDelta of 10, the width is 100 +
    // 10 = 110.
    return parentSize * (anchors.anchorMax - anchors.anchorMin) + anchors.sizeDelta;
}

Vec2 AnchorReferencePoint(const Rect& parent, const RectAnchors& anchors) {
    const Vec2 origin{parent.x, parent.y};
    const Vec2 size = parent.Size();
    const Vec2 low = origin + size * anchors.anchorMin;
    const Vec2 high = origin + size * anchors.anchorMax;
    return low + (high - low) * anchors.pivot;
}

Vec2 PivotPoint(const Rect& parent, const RectAnchors& anchors) {
    return AnchorReferencePoint(parent, anchors) + anchors.anchoredPosition;
}

Rect ChildRect(const Rect& parent, const RectAnchors& anchors) {
    const Vec2 size = RectSize(anchors, parent.Size());
    const Vec2 min = PivotPoint(parent, anchors) - size * anchors.pivot;
    return {min.x, min.y, size.x, size.y};
}

Rect LocalRect(const RectAnchors& anchors, const Vec2& parentSize) {
    const Vec2 size = RectSize(anchors, parentSize);
    const Vec2 min = -size * anchors.pivot;
    return {min.x, min.y, size.x, size.y};
}

void SetSizeWithCurrentAnchors(RectAnchors& anchors, RectAxis axis, float size,
                               const Vec2& parentSize) {
    const int i = static_cast<int>(axis);
    // RectSize solved for sizeDelta: for a size of 150 in a parent of 200 with anchors at 0 and 1,
    // it becomes -50.
    anchors.sizeDelta[i] = size - parentSize[i] * (anchors.anchorMax[i] - anchors.anchorMin[i]);
}

void SetInsetAndSizeFromParentEdge(RectAnchors& anchors, RectEdge edge, float inset, float size) {
    const bool vertical = edge == RectEdge::Bottom || edge == RectEdge::Top;
    const bool farEdge = edge == RectEdge::Right || edge == RectEdge::Top;
    const int i = vertical ? 1 : 0;
    anchors.anchorMin[i] = anchors.anchorMax[i] = farEdge ? 1.0f : 0.0f;
    anchors.sizeDelta[i] = size;
    // The position leads to the pivot, not to the rect's near edge, hence the pivot's share of the
    // size. Inset 10, size 100 and pivot 0.5 give 60 from the left edge and -60 from the right.
    anchors.anchoredPosition[i] =
        farEdge ? -inset - size * (1 - anchors.pivot[i]) : inset + size * anchors.pivot[i];
}

Vec2 ScreenToCanvasPoint(const Vec2& screenPoint, float canvasScale) {
    assert(canvasScale > 0);
    return screenPoint / canvasScale;
}

void SetPivotAtScreenPoint(RectAnchors& anchors, const Rect& parentInCanvas,
                           const Vec2& screenPoint, float canvasScale) {
    anchors.anchoredPosition = ScreenToCanvasPoint(screenPoint, canvasScale) -
                               AnchorReferencePoint(parentInCanvas, anchors);
}

}  // namespace engine
