/*
 * Builds a strip of block icons and moves its highlight along. SetElements replaces the icons and
 * starts WaitFrame, which calls NextBlock once at the end of the frame to select the first icon.
 * Each later NextBlock shrinks the icon before, enlarges the new one and scrolls to it. The
 * position in the strip is kept in _currentIndex.
 */
#include "game/core/BlocksQueue.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "framework/ui/UIExtensions.h"

namespace game {

namespace {

// engine/tween's transform shortcuts name their Axis like engine/ui's, so the two headers cannot
// meet in one file; the scale tween is written out here instead.
engine::Tween TweenIconScale(engine::TweenManager& tweens, engine::Transform& icon, float scale,
                             float duration) {
    // Both callbacks hold a Ref by value and test it, because SetElements can destroy an icon
    // while its tween is still running.
    engine::Ref<engine::Transform> target = &icon;
    return tweens
        .To([target] { return target ? target->LocalScale() : engine::Vec3(0); },
            [target](const engine::Vec3& value) {
                if (target) target->SetLocalScale(value);
            },
            engine::Vec3(scale), duration)
        .SetTarget(&icon);
}

}  // namespace

void BlocksQueue::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_scrollRect", _scrollRect);
    engine::Field(v, "_parentElements", _parentElements);
    engine::Field(v, "_elementTemplate", _elementTemplate);
    engine::Field(v, "_elementSizeNotCenter", _elementSizeNotCenter);
}

void BlocksQueue::SetElements(std::span<const engine::Ref<engine::Sprite>> sprites) {
    _currentIndex = 0;
    for (const engine::Ref<engine::UiImage>& element : _elements)
        if (element) GetWorld().DestroyImmediate(&element->Owner());
    _elements.clear();
    if (!sprites.empty() && (!_elementTemplate || !_parentElements)) {
        GetWorld().Log().Error(
            "BlocksQueue '" + Owner().Name() +
            "': _elementTemplate and _parentElements must be set; no icons shown");
    } else {
        for (const engine::Ref<engine::Sprite>& sprite : sprites) {
            engine::UiImage& icon =
                GetWorld().Instantiate(*_elementTemplate, _parentElements.Get());
            _elements.emplace_back(&icon);
            // A sprite that is empty still gets an icon, which keeps icon numbers equal to sprite
            // numbers.
            icon.SetSprite(sprite.Get());
            icon.GetTransform().SetLocalScale(engine::Vec3(_elementSizeNotCenter));
        }
    }
    // One before the first icon, as NextBlock advances before it selects. The resize loop above
    // has left each icon at the small scale.
    _currentIndex = -1;
    StartRoutine(WaitFrame());
}

engine::Routine BlocksQueue::WaitFrame() {
    // The layout places the new icons during this frame; scroll once it has.
    co_await engine::WaitEndOfFrame{};
    NextBlock(0);
}

void BlocksQueue::NextBlock(float animationDuration) {
    ++_currentIndex;
    // Past the end the index still grows, but nothing is resized: with 3 icons the fourth call
    // sets index 3 and leaves the last icon full size.
    if (_currentIndex >= static_cast<int>(_elements.size())) return;
    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    if (_currentIndex > 0)
        if (engine::UiImage* previous = _elements[static_cast<size_t>(_currentIndex - 1)].Get())
            TweenIconScale(tweens, previous->GetTransform(), _elementSizeNotCenter, kScaleDuration)
                .SetEase(engine::Ease::InOutSine);
    engine::UiImage* current = _elements[static_cast<size_t>(_currentIndex)].Get();
    // An icon destroyed elsewhere leaves an empty slot; the step still counts, so the strip stays
    // in step with the blocks.
    if (!current) return;
    TweenIconScale(tweens, current->GetTransform(), 1, kScaleDuration)
        .SetEase(engine::Ease::InOutSine);
    if (_scrollRect)
        dravent::UIExtensions::ScrollToCenter(
            *_scrollRect, dynamic_cast<engine::RectTransform*>(&current->GetTransform()),
            engine::RectAxis::Horizontal, animationDuration);
}

}  // namespace game
