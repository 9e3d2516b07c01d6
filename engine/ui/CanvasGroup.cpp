/*
 * Stores a group's alpha and switches, and marks the root canvas when SetAlpha alters the stored
 * value.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine {

void CanvasGroup::Reflect(FieldVisitor& v) {
    Field(v, "alpha", _alpha);
    Field(v, "interactable", _interactable);
    Field(v, "blocksRaycasts", _blocksRaycasts);
}

namespace {
float Sane(float alpha) {
    // NaN becomes 0, so a broken alpha hides the group.
    return std::isnan(alpha) ? 0.0f : Clamp01(alpha);
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    const float sane = Sane(alpha);
    // Compared after clamping: setting 5 on a group at 1 changes nothing.
    if (sane == _alpha) return;
    _alpha = sane;
    MarkCanvasChanged(*this);
}
float CanvasGroup::EffectiveAlpha() const {
    return Sane(_alpha);
}

}  // namespace engine
