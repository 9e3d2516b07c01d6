/*
 * Opens and closes a panel over the pages and owns its button listeners. Show and Hide share one
 * tween and the _shown flag; Listen records each listener's id so that OnDestroy can remove it.
 */
#include "game/screens/OverlayPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/screens/PanelTweens.h"

namespace game {

void OverlayPanel::OnCreate() {
    // A second call would add every listener again, and one click would then act twice.
    if (_wired) return;
    _wired = true;
    WireButtons();
}

void OverlayPanel::OnDestroy() {
    _tween.Kill();
    for (auto& [button, id] : _listeners)
        if (button) button->OnClick().Remove(id);
    _listeners.clear();
}

void OverlayPanel::Listen(engine::Button* button, std::string_view field,
                          std::function<void()> action) {
    if (!button) {
        GetWorld().Log().Warning(std::string(Type().name) + " on '" + Owner().Name() + "': " +
                                 std::string(field) + " is not set; that button does nothing");
        return;
    }
    _listeners.emplace_back(button, button->OnClick().Add(std::move(action)));
}

void OverlayPanel::Show() {
    _shown = true;
    engine::Transform& transform = GetTransform();
    // A shrink still running would go on to switch the reopened panel off.
    _tween.Kill();
    // A panel reopened halfway through its shrink is still active, so it grows from its present
    // scale instead of jumping to 0.
    if (!Owner().ActiveSelf()) transform.SetLocalScale(engine::Vec3(0));
    Owner().SetActive(true);
    OnShown();
    _tween = GrowPanelIn(Owner(), kAnimationSeconds);
}

void OverlayPanel::Hide() {
    if (!_shown) return;
    _shown = false;
    _tween.Kill();
    _tween = ShrinkPanelAway(Owner(), kAnimationSeconds);
}

}  // namespace game
