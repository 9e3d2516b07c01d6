/*
 * Connects a derived widget's OnClick to the Button on its object for as long as the widget
 * exists.
 */
#include "framework/ui/ButtonAction.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace dravent {

void ButtonAction::OnCreate() {
    _button = GetComponent<engine::Button>();
    if (!_button) {
        GetWorld().Log().Error(std::string(Type().name) + " on '" + Owner().Name() +
                               "' needs a Button on the same object; its clicks go nowhere");
        return;
    }
    _listener = _button->OnClick().Add([this] { OnClick(); });
}

void ButtonAction::OnDestroy() {
    // The listener captures a raw this, so it must be removed before the widget goes; the button
    // may have been destroyed first, hence the check.
    if (engine::Button* button = _button.Get()) button->OnClick().Remove(_listener);
}

}  // namespace dravent
