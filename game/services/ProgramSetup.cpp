#include "game/services/ProgramSetup.h"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/anim/Animations.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsOpening.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderAssets.h"
#include "engine/sdk/Sdks.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/VirtualCameras.h"
#include "framework/startup/FrameworkComponents.h"
#include "game/contracts/SceneName.h"
#include "game/core/CoreComponents.h"
#include "game/interior/BlockIconCapture.h"
#include "game/interior/InteriorComponents.h"
#include "game/screens/ScreensComponents.h"
#include "game/services/GameOptions.h"
#include "game/services/PlayerStandIn.h"
#include "game/services/ServicesComponents.h"

namespace game {

namespace {
constexpr const char* kStartScene = "InitScene";
// What the start scene's initializer loads once the services are up: its file is parsed
// meanwhile.
constexpr SceneName kFirstScene = SceneName::Game;
}  // namespace

engine::Result<void> SetupProgram(engine::World& world, engine::Application& app) {
    const engine::AppOptions& options = app.Options();
    const GameOptions& game = GameOptions::Of(app);
    // A first launch writes the store's file: that is done while the services below start.
    engine::PrefsOpening prefsOpening(world.DataDir());
    auto storage = engine::OpenAssetStorage(options.assetsDir);
    if (!storage) return storage.GetError();
    auto& assets = world.AddModule<engine::AssetDatabase>(std::move(storage).Value());
    assets.SetRepeatable(options.FixedFrames());
    if (!game.captureIcons) assets.PrefetchScene(engine::EnumToString(kFirstScene));
    engine::RegisterRenderAssets(assets);
    world.AddModule<engine::Tweens>();
    world.AddModule<engine::Animations>();
    world.AddModule<engine::VirtualCameras>();
    world.AddModule<engine::Physics>();
    // A run without a display has no speakers to find: SDL's silent driver, unless one is named.
    if (options.headless || options.offscreen) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Fixed frames run far faster than real time: their sounds end with the frames, unheard.
    world.AddModule<engine::Audio>(options.FixedFrames() ? engine::Audio::Output::FrameClock
                                                         : engine::Audio::Output::Device);
    world.AddModule<engine::Sdks>().LocalAds().SetEnabled(game.adsEnabled);

    const engine::Vec2i screen = world.Module<engine::Graphics>().ScreenSize();
    auto& ui = world.AddModule<engine::UiSystem>();
    ui.SetScreenSize(screen);
    // Taps are measured against the screen; a window reports its size itself, a headless run
    // only has the one asked for.
    world.Module<engine::Input>().SetScreenSize(screen.x, screen.y);
    if (auto insets = ui.SetSafeAreaInsets(game.safeAreaTop, game.safeAreaBottom); !insets)
        return insets;
    // The UI brings its event system; a second one would deliver every click twice.
    world.Module<engine::EventSystem>();

    engine::RegisterPhysicsComponents(world);
    engine::RegisterRenderComponents(world);
    engine::RegisterUiComponents(world);
    engine::RegisterAudioComponents(world);
    dravent::RegisterFrameworkComponents(world);
    RegisterCoreComponents(world);
    RegisterInteriorComponents(world);
    RegisterScreensComponents(world);
    RegisterServicesComponents(world);

    // Nothing above reads preferences: the store has had all of the set-up to open.
    world.AddModule<engine::Prefs>(prefsOpening);

    if (game.captureIcons) {
        // A tool run: photograph every block under every background, then end.
        if (!world.Module<engine::Graphics>().Context())
            return engine::Result<void>::Fail(
                "--capture-icons renders: run it with --offscreen or in a window, not --headless");
        world.Log().SetStderrLevel(engine::LogType::Info);  // a progress line per file
        auto written = BlockIconCapture(world).CaptureScene();
        if (!written) return written.GetError();
        world.Log().Info(fmt::format("wrote {} block icons", written.Value()));
        app.RequestQuit(0);
        return {};
    }

    // --autoplay's building itself is the game manager's (the cheat switch); the stand-in
    // only does what a player's finger would.
    const bool randomTaps = game.taps == "random";
    if (game.autoplay || randomTaps) {
        PlayerStandIn::Settings settings;
        settings.randomTaps = randomTaps;
        world.AddModule<PlayerStandIn>(settings);
    }

    return assets.LoadScene(kStartScene);
}

}  // namespace game
