/*
 * Declares the component that shows the upcoming blocks as a row of icons. SetElements fills the
 * row, and NextBlock then moves on by one icon per call.
 */
#pragma once
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {
class ScrollRect;
class Sprite;
class UiImage;
}  // namespace engine

namespace game {

// The strip of next-block icons: the current one full size and scrolled to the middle.
class BlocksQueue : public engine::Component {
    ENGINE_COMPONENT(BlocksQueue)
public:
    static constexpr float kScaleDuration = 0.3f;

    void Reflect(engine::FieldVisitor& v) override;

    void SetElements(std::span<const engine::Ref<engine::Sprite>> sprites);
    void NextBlock(float animationDuration);
    engine::Routine WaitFrame();

    // Runs from -1, before the first icon is selected, to the icon count or more once the strip is
    // used up, so check it before indexing Elements().
    int CurrentIndex() const { return _currentIndex; }
    const std::vector<engine::Ref<engine::UiImage>>& Elements() const { return _elements; }
    float ElementSizeNotCenter() const { return _elementSizeNotCenter; }

private:
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::Transform> _parentElements;
    engine::Ref<engine::UiImage> _elementTemplate;
    // Local scale of the icons that are not current; the current one is tweened to 1.
    float _elementSizeNotCenter = 0.7f;
    std::vector<engine::Ref<engine::UiImage>> _elements;
    int _currentIndex = 0;
};

}  // namespace game
