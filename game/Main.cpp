// The program: the engine's modules, every component type, then the start-up scene, which
// brings the framework's services up and changes to the game scene.
#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderAssets.h"
#include "engine/sdk/Sdks.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/VirtualCameras.h"
#include "framework/startup/FrameworkComponents.h"
#include "game/core/CoreComponents.h"
#include "game/interior/InteriorComponents.h"
#include "game/screens/ScreensComponents.h"
#include "game/services/ServicesComponents.h"

namespace {

constexpr const char* kStartScene = "InitScene";

engine::Result<void> Setup(engine::World& world, engine::Application& app) {
    const engine::AppOptions& options = app.Options();
    auto& assets = world.AddModule<engine::AssetDatabase>(options.assetsDir);
    assets.SetRepeatable(options.headless || options.frames.has_value());
    engine::RegisterRenderAssets(assets);
    world.AddModule<engine::Tweens>();
    world.AddModule<engine::VirtualCameras>();
    world.AddModule<engine::Physics>();
    // A run without a display has no speakers to find: SDL's silent driver, unless one is named.
    if (options.headless || options.offscreen) setenv("SDL_AUDIODRIVER", "dummy", 0);
    world.AddModule<engine::Audio>();
    world.AddModule<engine::Prefs>();
    world.AddModule<engine::Sdks>().LocalAds().SetEnabled(options.adsEnabled);

    auto& ui = world.AddModule<engine::UiSystem>();
    ui.SetScreenSize(world.Module<engine::Graphics>().ScreenSize());
    if (auto insets = ui.SetSafeAreaInsets(options.safeAreaTop, options.safeAreaBottom); !insets)
        return insets;
    world.AddModule<engine::EventSystem>();

    engine::Physics::RegisterComponents(world.Components());
    engine::RegisterRenderComponents(world.Components());
    engine::RegisterUiComponents(world.Components());
    engine::RegisterAudioComponents(world);
    dravent::RegisterFrameworkComponents(world);
    game::RegisterCoreComponents(world);
    game::RegisterInteriorComponents(world);
    game::RegisterScreensComponents(world);
    game::RegisterServicesComponents(world);

    return assets.LoadScene(kStartScene);
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppEntry entry;
    entry.setup = Setup;
    return engine::RunApplication(argc, argv, entry);
}
