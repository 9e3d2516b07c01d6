#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
}

namespace dravent {

// Base of the widgets that act on a click of the Button on their own object: subscribed from
// the creation hook to the destroy hook. A widget without a Button beside it is reported once.
class ButtonAction : public engine::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
    // What a click does.
    virtual void OnClick() = 0;

private:
    engine::Ref<engine::Button> _button;
    engine::Event<>::Id _listener = 0;
};

}  // namespace dravent
