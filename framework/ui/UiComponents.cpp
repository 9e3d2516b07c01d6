/*
 * Enters the UI component types, from plain elements and pages to buttons and pointer routing, in
 * the component registry of the world passed in.
 */
#include "framework/ui/UiComponents.h"

#include "engine/core/World.h"
#include "framework/ui/DraggableUIElement.h"
#include "framework/ui/PageButton.h"
#include "framework/ui/PauseButton.h"
#include "framework/ui/SafeAreaHelper.h"
#include "framework/ui/SceneObjectToggleButton.h"
#include "framework/ui/UIController.h"
#include "framework/ui/UiEventSystem.h"

namespace dravent {

void RegisterUiComponents(engine::World& world) {
    auto& registry = world.Components();
    // A new framework component that scene files should name needs its own line here, with its
    // header included above.
    registry.Register<UIElement>();
    registry.Register<Page>();
    registry.Register<UIController>();
    registry.Register<PageButton>();
    registry.Register<PauseButton>();
    registry.Register<SceneObjectToggleButton>();
    registry.Register<DraggableUIElement>();
    registry.Register<SafeAreaHelper>();
    registry.Register<UiEventSystem>();
}

}  // namespace dravent
