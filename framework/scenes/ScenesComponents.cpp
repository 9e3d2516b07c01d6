/*
 * Registers the component types of the scenes folder with a world; the base LoadingCanvas is
 * registered beside DefaultLoadingCanvas, so a scene file can name either.
 */
#include "framework/scenes/ScenesComponents.h"

#include "engine/core/World.h"
#include "framework/scenes/DefaultLoadingCanvas.h"
#include "framework/scenes/SceneButton.h"
#include "framework/scenes/SceneManager.h"

namespace dravent {

void RegisterScenesComponents(engine::World& world) {
    auto& registry = world.Components();
    registry.Register<SceneManager>();
    registry.Register<LoadingCanvas>();
    registry.Register<DefaultLoadingCanvas>();
    registry.Register<SceneButton>();
}

}  // namespace dravent
