/*
 * Works out scroll positions in the view's local space. TransformBoundsTo brings a rect's world
 * corners into that space, NormalizeScrollDistance divides a distance by how far the content
 * overflows the view, and ScrollToCenter combines the two into a clamped position and tweens
 * towards it.
 */
#include "framework/ui/UIExtensions.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace dravent {

namespace {
// Below this the content is as long as the view: nothing to scroll, no division by ~0.
constexpr float kNoScroll = 1e-3f;
}  // namespace

engine::Bounds UIExtensions::TransformBoundsTo(engine::RectTransform* source,
                                               const engine::Transform* target) {
    engine::Bounds box;
    if (!source || !target) return box;
    const std::array<engine::Vec3, 4> corners = source->WorldCorners();
    const engine::Mat4 toLocal = target->WorldToLocalMatrix();
    // The limits start reversed, so the first corner replaces both; all four corners are needed
    // because a rotated rect can have its extremes at any of them.
    engine::Vec3 min(std::numeric_limits<float>::max());
    engine::Vec3 max(std::numeric_limits<float>::lowest());
    for (const engine::Vec3& corner : corners) {
        const engine::Vec3 local = engine::Vec3(toLocal * engine::Vec4(corner, 1));
        min = glm::min(min, local);
        max = glm::max(max, local);
    }
    box.SetMinMax(min, max);
    return box;
}

float UIExtensions::NormalizeScrollDistance(const engine::ScrollRect& scrollRect, int axis,
                                            float distance) {
    engine::RectTransform* view = scrollRect.View();
    if (!view || axis < 0 || axis > 1) return 0;
    const engine::Vec2 viewSize = view->GetRect().Size();
    const engine::Bounds content = TransformBoundsTo(scrollRect.Content(), view);
    // Content 1000 long in a view of 400 leaves 600 to scroll, so a distance of 150 becomes 0.25.
    const float scrollable = content.Size()[axis] - viewSize[axis];
    if (scrollable <= kNoScroll) return 0;
    return distance / scrollable;
}

void UIExtensions::ScrollToCenter(engine::ScrollRect& scrollRect, engine::RectTransform* target,
                                  engine::RectAxis axis, float animationDuration) {
    engine::RectTransform* view = scrollRect.View();
    if (!view) return;
    const engine::Bounds targetBox = TransformBoundsTo(target, view);
    engine::TweenManager& tweens = engine::Tweens::Of(scrollRect.GetWorld());
    // Otherwise an earlier tween would go on writing the same scroll position against the new one.
    tweens.KillAll(scrollRect);

    const int a = axis == engine::RectAxis::Vertical ? 1 : 0;
    const float offset = view->GetRect().Center()[a] - targetBox.center[a];
    // With 600 to scroll, a position of 0.5 and a target centre 150 below the view's, the offset
    // is 150 and the new position 0.5 - 0.25 = 0.25. An offset of 400 would give about -0.17 and
    // is clamped to 0. Content that cannot scroll yields a share of 0, so the position stays.
    const float position = std::clamp(
        scrollRect.NormalizedPosition(a) - NormalizeScrollDistance(scrollRect, a, offset), 0.0f,
        1.0f);
    engine::ScrollRect* rect = &scrollRect;
    tweens
        .To([rect, a] { return rect->NormalizedPosition(a); },
            [rect, a](float value) { rect->SetNormalizedPosition(a, value); }, position,
            animationDuration)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(rect);
}

}  // namespace dravent
