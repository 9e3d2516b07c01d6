#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// Base of the controls the pointer presses: it is pressed while the pointer that went down on
// it is held, and tints its target graphic for that (and for being non-interactable).
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    void Reflect(FieldVisitor& v) override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v);
    // Its own flag, and that of every canvas group above it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    // The graphic tinted by the state; the graphic on the same object unless set.
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Color NormalColor() const { return _normalColor; }
    void SetNormalColor(const Color& c) { SetColor(_normalColor, c); }
    Color PressedColor() const { return _pressedColor; }
    void SetPressedColor(const Color& c) { SetColor(_pressedColor, c); }
    Color DisabledColor() const { return _disabledColor; }
    void SetDisabledColor(const Color& c) { SetColor(_disabledColor, c); }

    // Tints the target graphic for the current state; `groupsInteractable` is what the canvas
    // groups above say. The UI runs it once a frame, before drawing.
    void UpdateVisual(bool groupsInteractable);

    void OnCreate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    void SetColor(Color& field, const Color& c);
    void SetPressed(bool pressed);

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _normalColor = Color::White();
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool _pressed = false;
};

}  // namespace engine
