/*
 * Decides whether a button can be pressed at this moment and where. Cheap checks on the button's
 * state, its fade and its size come first; then spots across its rect are raycast until one
 * reaches the button itself. Nothing is kept between calls, so a caller that wants a button to
 * stand still compares the returned rects itself.
 */
#include "game/services/PlayerStandInSight.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {

// A page fading in is not yet there for a person; one that has faded out is gone.
constexpr float kVisibleAlpha = 0.95f;

// Spots of the rect tried in turn, as shares of its size: the centre, then a ring around it.
constexpr engine::Vec2 kSpots[] = {{0.5f, 0.5f},   {0.5f, 0.25f},  {0.5f, 0.75f},
                                   {0.25f, 0.5f},  {0.75f, 0.5f},  {0.25f, 0.25f},
                                   {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};

// Multiplies the enabled groups from the object up to the root, so slight fades add up: two groups
// at 0.96 give about 0.92, which is below the visible limit.
float GroupAlpha(const engine::SceneObject& object) {
    float alpha = 1;
    for (engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (const auto* group = t->Owner().GetComponent<engine::CanvasGroup>();
            group && group->Enabled())
            alpha *= group->EffectiveAlpha();
    return alpha;
}

// The root itself counts, so a hit on the button's own graphic and one on a label beneath it both
// pass.
bool IsWithin(const engine::SceneObject& object, const engine::Transform& root) {
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (t == &root) return true;
    return false;
}

}  // namespace

std::optional<PressableButton> FindPressPoint(engine::UiSystem& ui, engine::Button& button) {
    if (!button.IsActiveAndEnabled() || !button.IsInteractable()) return std::nullopt;
    if (GroupAlpha(button.Owner()) < kVisibleAlpha) return std::nullopt;
    engine::RectTransform* rectTransform = engine::RectTransform::Of(&button.GetTransform());
    if (!rectTransform) return std::nullopt;
    const engine::Rect rect = rectTransform->WorldRect();
    // Written as a negated test so that a NaN size is rejected too.
    if (!(rect.width > 0 && rect.height > 0)) return std::nullopt;
    const engine::Vec2i screenSize = ui.ScreenSize();
    const engine::Rect screen{0, 0, static_cast<float>(screenSize.x),
                              static_cast<float>(screenSize.y)};
    for (const engine::Vec2& spot : kSpots) {
        const engine::Vec2 point{rect.x + rect.width * spot.x, rect.y + rect.height * spot.y};
        // Skips spots off the screen: a button 100 wide starting at x = -60 has its centre at -10,
        // but the spot at three quarters lies at 15 and can still be used.
        if (!screen.Contains(point)) continue;
        const engine::Graphic* hit = ui.Raycast(point);
        // A hit outside the button's own tree means something covers this spot; the next one may
        // still be free.
        if (hit && IsWithin(hit->Owner(), button.GetTransform()))
            return PressableButton{point, rect};
    }
    return std::nullopt;
}

}  // namespace game
