/*
 * Registers the screen components with the world's component registry, one call per concrete type.
 * OverlayPanel is left out because it is abstract; its two subclasses are registered instead.
 */
#include "game/screens/ScreensComponents.h"

#include "engine/core/World.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/LosePage.h"
#include "game/screens/PausePanel.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/TapToStartPage.h"
#include "game/screens/TutorialPanel.h"
#include "game/screens/UiRatePage.h"
#include "game/screens/WinPage.h"

namespace game {

void RegisterScreensComponents(engine::World& world) {
    engine::ComponentRegistry& registry = world.Components();
    registry.Register<TapToStartPage>();
    registry.Register<GameplayPage>();
    registry.Register<WinPage>();
    registry.Register<LosePage>();
    registry.Register<TutorialPanel>();
    registry.Register<UiRatePage>();
    registry.Register<PausePanel>();
    registry.Register<SettingsPanel>();
    // Declared in SettingsPanel.h beside the panel it opens, so it has no include of its own.
    registry.Register<OpenSettingsButton>();
}

}  // namespace game
