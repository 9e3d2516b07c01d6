#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch: a click flips it; its graphic (a check mark) is shown only while on.
class Toggle : public Selectable, public PointerClickHandler {
    ENGINE_COMPONENT(Toggle)
public:
    void Reflect(FieldVisitor& v) override;

    bool IsOn() const { return _isOn; }
    // Raises the value-changed event when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);
    Event<bool>& OnValueChanged() { return _onValueChanged; }

    void OnCreate() override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    void ShowGraphic();

    bool _isOn = false;
    Ref<Graphic> _graphic;
    Event<bool> _onValueChanged;
};

}  // namespace engine
