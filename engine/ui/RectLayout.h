#pragma once
// Placement of a rect inside its parent's rect. Every rect here is in one frame (the parent's
// space, y up); the results are in that same frame.
#include "engine/math/Rect.h"
#include "engine/ui/RectAnchors.h"

namespace engine {

// Size of the child's rect: the span between its anchors plus sizeDelta. It may be negative
// when sizeDelta shrinks more than the anchors span, as the fields allow.
Vec2 RectSize(const RectAnchors& anchors, const Vec2& parentSize);
// The point anchoredPosition is measured from: between the anchors, weighted by the pivot.
Vec2 AnchorReferencePoint(const Rect& parent, const RectAnchors& anchors);
// Where the child's pivot lands.
Vec2 PivotPoint(const Rect& parent, const RectAnchors& anchors);
Rect ChildRect(const Rect& parent, const RectAnchors& anchors);
// The child's rect relative to its own pivot (what a child transform's local rect is).
Rect LocalRect(const RectAnchors& anchors, const Vec2& parentSize);

// Changes sizeDelta so that the rect is `size` long along the axis, keeping the anchors.
void SetSizeWithCurrentAnchors(RectAnchors& anchors, RectAxis axis, float size, const Vec2& parentSize);
// Anchors both ends of the axis to one parent edge and places the rect `inset` away from it,
// `size` long; the other axis is left alone.
void SetInsetAndSizeFromParentEdge(RectAnchors& anchors, RectEdge edge, float inset, float size);

// Screen pixels to canvas units for a canvas that covers the screen from its bottom-left corner.
Vec2 ScreenToCanvasPoint(const Vec2& screenPoint, float canvasScale);
// Sets anchoredPosition so that the pivot lands on a screen point. `parentInCanvas` is the
// parent's rect in canvas units measured from the canvas's bottom-left corner.
void SetPivotAtScreenPoint(RectAnchors& anchors, const Rect& parentInCanvas,
                           const Vec2& screenPoint, float canvasScale);

}  // namespace engine
