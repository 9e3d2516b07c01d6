#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace dravent {

// One line of the on-screen log: the message and its time stamp, each in a text.
class UILogElement : public engine::Component {
    ENGINE_COMPONENT(UILogElement)
public:
    void Reflect(engine::FieldVisitor& v) override;

    engine::Text* LogText() const { return _logText.Get(); }
    void SetLogText(engine::Text* text) { _logText = text; }
    engine::Text* TimestampText() const { return _timestampText.Get(); }
    void SetTimestampText(engine::Text* text) { _timestampText = text; }

    // False when a text is not set (the other is still filled in).
    bool Setup(std::string_view message, const engine::Color& messageColor,
               std::string_view timestamp, const engine::Color& timestampColor);

private:
    engine::Ref<engine::Text> _logText;
    engine::Ref<engine::Text> _timestampText;
};

}  // namespace dravent
