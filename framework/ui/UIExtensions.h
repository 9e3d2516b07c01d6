#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace dravent {

// Scroll-view helpers: boxes of rects in another transform's space, and centring an element
// of the content with an animation.
class UIExtensions {
public:
    // The box around the source's four corners in the target's local space; an empty box at
    // the origin when either is missing.
    static engine::Bounds TransformBoundsTo(engine::RectTransform* source,
                                            const engine::Transform* target);
    // `distance` as a share of the content's scrollable length along the axis (0 horizontal,
    // 1 vertical). Content no longer than the view cannot scroll: 0.
    static float NormalizeScrollDistance(const engine::ScrollRect& scrollRect, int axis,
                                         float distance);
    // Tweens the scroll position (in-out sine) so that the target's centre
    // comes to the view's centre along the axis, stopping at the ends of the content. Any
    // running tween of the scroll view is killed first.
    static void ScrollToCenter(engine::ScrollRect& scrollRect, engine::RectTransform* target,
                               engine::RectAxis axis, float animationDuration);
};

}  // namespace dravent
