#pragma once
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
}

namespace game {

// A panel over the pages (pause, settings): grows in when shown and shrinks away when hidden,
// on real time, so that it opens and closes in a paused game. Its buttons are wired when it is
// first shown and let go when it is destroyed.
class OverlayPanel : public engine::Component {
public:
    static constexpr float kAnimationSeconds = 0.2f;

    void Show();
    void Hide();
    bool IsShown() const { return _shown; }

    void OnCreate() override;
    void OnDestroy() override;

protected:
    virtual void WireButtons() = 0;
    // Each time it is shown, before it grows in.
    virtual void OnShown() {}
    // Adds `action` to the button's clicks; a missing button is logged with its field's name.
    void Listen(engine::Button* button, std::string_view field, std::function<void()> action);

private:
    std::vector<std::pair<engine::Ref<engine::Button>, engine::Event<>::Id>> _listeners;
    engine::Tween _tween;
    bool _shown = false;
    bool _wired = false;
};

}  // namespace game
