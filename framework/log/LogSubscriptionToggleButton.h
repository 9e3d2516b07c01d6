#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace dravent {

// Holds the on-screen log's status label. A Toggle on the same object writes its value to the
// on-screen log's subscription; the label itself is left to the scene.
class LogSubscriptionToggleButton : public engine::Component {
    ENGINE_COMPONENT(LogSubscriptionToggleButton)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Text* StatusText() const { return _statusText.Get(); }

private:
    engine::Ref<engine::Text> _statusText;
    uint64_t _toggleListener = 0;
};

}  // namespace dravent
