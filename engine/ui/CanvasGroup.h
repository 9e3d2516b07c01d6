#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Fades and locks a whole subtree: its alpha multiplies the alpha of everything below it
// (nested groups multiply), and it can make the controls below it non-interactable or let the
// pointer pass through them.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    void Reflect(FieldVisitor& v) override;

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);  // clamped to 0..1
    // The alpha clamped to 0..1 even when a file set it out of range.
    float EffectiveAlpha() const;
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { Set(_interactable, v); }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { Set(_blocksRaycasts, v); }

    void OnEnable() override { MarkCanvasChanged(*this); }
    void OnDisable() override { MarkCanvasChanged(*this); }

private:
    void Set(bool& field, bool v) {
        if (field != v) field = v, MarkCanvasChanged(*this);
    }

    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
