/*
 * Shows the level numbers and a row of cells that fill one by one. SetElements builds the row and
 * resets the index; each FillingNextElement call then advances the index and starts two tweens on
 * that cell, a scale pulse and a fill. The tweens outlive the call, so they hold Refs and cope
 * with cells that have been destroyed meanwhile.
 */
#include "game/interior/ProgressBar.h"

#include <string>

#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

void ProgressBar::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_parentElements", _parentElements);
    engine::Field(v, "_elementTemplate", _elementTemplate);
    engine::Field(v, "_durationFullingElement", _durationFullingElement);
    engine::Field(v, "_currentLevel", _currentLevel);
    engine::Field(v, "_nextLevel", _nextLevel);
}

// The two labels are handled independently: if one is not set, the other is still updated.
void ProgressBar::SetLevelCounter(int currentLevel) {
    if (_currentLevel)
        _currentLevel->SetText(std::to_string(currentLevel));
    else
        GetWorld().Log().Warning("ProgressBar on '" + Owner().Name() +
                                 "': _currentLevel is not set");
    if (_nextLevel)
        _nextLevel->SetText(std::to_string(currentLevel + 1));
    else
        GetWorld().Log().Warning("ProgressBar on '" + Owner().Name() + "': _nextLevel is not set");
}

// The old cells go before the new setup is checked, so a count of 0 or a missing template or
// parent leaves an empty bar, on which FillingNextElement does nothing.
void ProgressBar::SetElements(int count) {
    _currentIndexElement = 0;
    for (const engine::Ref<engine::SceneObject>& cell : _currentElements)
        if (cell) GetWorld().Destroy(cell.Get());
    _currentElements.clear();
    if (count <= 0) return;
    if (!_elementTemplate || !_parentElements) {
        GetWorld().Log().Error("ProgressBar on '" + Owner().Name() +
                               "': " + (_elementTemplate ? "_parentElements" : "_elementTemplate") +
                               " is not set; no cells for " + std::to_string(count) + " blocks");
        return;
    }
    _currentElements.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        _currentElements.emplace_back(
            &GetWorld().Instantiate(*_elementTemplate, _parentElements.Get()));
}

void ProgressBar::FillingNextElement() {
    if (_currentIndexElement >= static_cast<int>(_currentElements.size())) return;
    engine::SceneObject* cell = _currentElements[static_cast<size_t>(_currentIndexElement)].Get();
    // Advanced before the cell is tested, so a destroyed cell still uses up its step and later
    // blocks keep to their own cells.
    ++_currentIndexElement;
    if (!cell) return;

    engine::TweenManager& tweens = engine::Tweens::Of(GetWorld());
    // The pulse takes half the duration up and half down, so it ends with the fill: at 0.3
    // seconds, 0.15 each way.
    const float half = _durationFullingElement * 0.5f;
    engine::Ref<engine::Transform> pulsed(&cell->GetTransform());
    engine::TweenLocalScale(tweens, *pulsed, engine::Vec3(kPulseScale), half)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([&tweens, pulsed, half] {
            // SetElements may have destroyed the cell by now. The pulse returns to scale 1,
            // whatever scale the cell had before.
            if (pulsed)
                engine::TweenLocalScale(tweens, *pulsed, engine::Vec3(1), half)
                    .SetEase(engine::Ease::InOutSine);
        });

    engine::Mask* mask = cell->GetComponentInChildren<engine::Mask>();
    // The image to fill has to sit on the same object as the Mask. If it is missing, the pulse
    // already started still plays and the step stays counted.
    engine::UiImage* fill = mask ? mask->GetComponent<engine::UiImage>() : nullptr;
    if (!fill) {
        GetWorld().Log().Warning("ProgressBar on '" + Owner().Name() +
                                 "': the cell has no masked image to fill");
        return;
    }
    engine::Ref<engine::UiImage> image(fill);
    // Starts from the current fill amount. Once the image is gone, the getter reports the end
    // value 1 and the setter does nothing.
    tweens
        .To([image] { return image ? image->FillAmount() : 1.0f; },
            [image](float amount) {
                if (image) image->SetFillAmount(amount);
            },
            1.0f, _durationFullingElement)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(fill);
}

}  // namespace game
