/*
 * Shows a tutorial panel until the player has closed it once, which is remembered in the
 * preference store. ShowPanel checks the stored mark, connects the close button and starts the
 * growth; ClosePanel writes the mark and starts the shrink. Both use one tween, and the iteration
 * flag is true from the first close request until the panel is shown again.
 */
#include "game/screens/TutorialPanel.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/screens/PanelTweens.h"

namespace game {

void TutorialPanel::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_closeButton", _closeButton);
}

void TutorialPanel::OnDestroy() {
    _tween.Kill();
    if (engine::Button* button = _listenedButton.Get()) button->OnClick().Remove(_closeListener);
}

engine::PrefsStore& TutorialPanel::Store() const {
    return GetWorld().Module<engine::Prefs>().Store();
}

void TutorialPanel::SetCloseButton(engine::Button* button) {
    _closeButton = button;
    // On an inactive panel the listening waits for ShowPanel, which picks up the new button.
    if (Owner().ActiveSelf()) ListenToCloseButton();
}

void TutorialPanel::ListenToCloseButton() {
    engine::Button* button = _closeButton ? _closeButton.Get() : GetComponent<engine::Button>();
    // Both ShowPanel and SetCloseButton come through here, so the same button must not get a
    // second listener.
    if (button == _listenedButton.Get()) return;
    if (engine::Button* old = _listenedButton.Get()) old->OnClick().Remove(_closeListener);
    _listenedButton = button;
    if (!button) {
        GetWorld().Log().Warning("TutorialPanel on '" + Owner().Name() +
                                 "': no _closeButton and no button on the panel; the player "
                                 "cannot close it");
        return;
    }
    _closeListener = button->OnClick().Add([this] { ClosePanel(); });
}

void TutorialPanel::ShowPanel() {
    // Switched off before the check, so that a panel left active in the scene does not stay up
    // once the tutorial has been closed.
    Owner().SetActive(false);
    if (Store().GetInt(kPrefsName, 0) == 1) return;
    iteration = false;
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(engine::Vec3(0));
    Owner().SetActive(true);
    ListenToCloseButton();
    _tween.Kill();
    _tween = GrowPanelIn(Owner(), kAnimationSeconds);
}

void TutorialPanel::ClosePanel() {
    if (iteration) return;
    iteration = true;
    // Written before the shrink starts, so the mark does not depend on the animation reaching its
    // end.
    Store().SetInt(kPrefsName, 1);
    _tween.Kill();
    _tween = ShrinkPanelAway(Owner(), kAnimationSeconds);
}

}  // namespace game
