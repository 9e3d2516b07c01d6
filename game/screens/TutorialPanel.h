#pragma once
#include <string_view>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/TutorialPanelBase.h"

namespace engine {
class Button;
class PrefsStore;
}  // namespace engine

namespace game {

// The one-time tutorial over the first screen. Once closed, the "Tutorial" entry of the
// preference store keeps it closed in every later run.
class TutorialPanel : public dravent::TutorialPanelBase {
    ENGINE_COMPONENT(TutorialPanel)
public:
    static constexpr std::string_view kPrefsName = "Tutorial";
    static constexpr float kAnimationSeconds = 0.3f;

    void Reflect(engine::FieldVisitor& v) override;
    void OnDestroy() override;

    // From the page switcher's set-up: grows the panel in unless it was closed before.
    void ShowPanel() override;
    // From the player: shrinks the panel away and remembers that it was closed. A second
    // request while it closes does nothing.
    void ClosePanel();

    // The button that closes the panel: `_closeButton`, else a button on the panel's object.
    void SetCloseButton(engine::Button* button);

private:
    engine::PrefsStore& Store() const;
    void ListenToCloseButton();

    bool iteration = false;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _listenedButton;
    uint64_t _closeListener = 0;
    engine::Tween _tween;
};

}  // namespace game
