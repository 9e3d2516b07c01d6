#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Raises its click event for a press and release on it while it is interactable.
class Button : public Selectable, public PointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    Event<>& OnClick() { return _onClick; }
    void OnPointerClick(const PointerEventData& data) override;

private:
    Event<> _onClick;
};

}  // namespace engine
