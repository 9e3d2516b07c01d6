#include "game/screens/TutorialPanel.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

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
    if (Owner().ActiveSelf()) ListenToCloseButton();
}

void TutorialPanel::ListenToCloseButton() {
    engine::Button* button = _closeButton ? _closeButton.Get() : GetComponent<engine::Button>();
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
    Owner().SetActive(false);
    if (Store().GetInt(kPrefsName, 0) == 1) return;
    iteration = false;
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(engine::Vec3(0));
    Owner().SetActive(true);
    ListenToCloseButton();
    _tween.Kill();
    // UI time: the panel must be able to open and close whatever the game's time scale is.
    _tween = engine::TweenLocalScale(engine::Tweens::Of(GetWorld()), transform, engine::Vec3(1),
                                     kAnimationSeconds)
                 .SetEase(engine::Ease::OutCirc)
                 .SetUpdate(true);
}

void TutorialPanel::ClosePanel() {
    if (iteration) return;
    iteration = true;
    Store().SetInt(kPrefsName, 1);
    _tween.Kill();
    _tween = engine::TweenLocalScale(engine::Tweens::Of(GetWorld()), GetTransform(),
                                     engine::Vec3(0), kAnimationSeconds)
                 .SetEase(engine::Ease::InCirc)
                 .SetUpdate(true)
                 .OnComplete([this] { Owner().SetActive(false); });
}

}  // namespace game
