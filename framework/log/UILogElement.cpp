/*
 * Writes a message and its stamp into two referenced texts, each with its own colour, and reports
 * whether both were there.
 */
#include "framework/log/UILogElement.h"

#include <string>

namespace dravent {

void UILogElement::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_logText", _logText);
    engine::Field(v, "_timestampText", _timestampText);
}

namespace {
bool Fill(engine::Text* text, std::string_view content, const engine::Color& color) {
    if (!text) return false;
    text->SetText(std::string(content));
    text->SetColor(color);
    return true;
}
}  // namespace

bool UILogElement::Setup(std::string_view message, const engine::Color& messageColor,
                         std::string_view timestamp, const engine::Color& timestampColor) {
    // Both calls run before the results are joined; putting them straight into one && would skip
    // the stamp when the message text is missing.
    const bool wroteMessage = Fill(_logText.Get(), message, messageColor);
    const bool wroteStamp = Fill(_timestampText.Get(), timestamp, timestampColor);
    return wroteMessage && wroteStamp;
}

}  // namespace dravent
