/*
 * Brings up the framework's own services in two stages. The service objects are created at once in
 * table order; then a routine on the caller waits for the settings and the event system template,
 * and instantiates the loading screen and the event system from them. IsLoaded reads the
 * references this routine fills in, so it stays false after a failure, which logs its reason and
 * asks the application to quit.
 */
#include "framework/startup/CoreServices.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/serial/AssetDatabase.h"
#include "framework/audio/AudioController.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/audio/AudioVolumeManager.h"
#include "framework/data/DataManager.h"
#include "framework/input/InputController.h"
#include "framework/log/LogManager.h"
#include "framework/scenes/SceneManager.h"
#include "framework/startup/DraventSettings.h"
#include "framework/startup/PackagedResources.h"
#include "framework/time/TimeManager.h"

namespace dravent {

namespace {
// Gives each service type a plain function of one signature, so that the table can hold them all
// as pointers.
template <class T>
void Add(engine::SceneObject& object) {
    object.AddComponent<T>();
}

// A packaged resource the start-up cannot do without: the run stops with the reason.
void StopStartup(engine::World& world, const std::string& why) {
    world.Log().Error(why);
    // A world without an Application gets only the log entry; the callers end their routine
    // themselves after this.
    if (auto* app = world.FindModule<engine::Application>()) app->RequestQuit(1);
}
}  // namespace

// The older audio controller is deprecated for new code, yet still one of the core services.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
const std::vector<CoreServices::Service>& CoreServices::Services() {
    // Rows are created from top to bottom, so the objects of the rows above already exist when a
    // service is added. The name is only the object's and may differ from the type, as in the
    // AudioPlayer row.
    static const std::vector<Service> services = {
        {"LogManager", &Add<LogManager>},
        {"TimeManager", &Add<TimeManager>},
        {"DataManager", &Add<DataManager>},
        {"SceneManager", &Add<SceneManager>},
        {"AudioController", &Add<AudioController>},
        {"AudioGroupManager", &Add<AudioGroupManager>},
        {"AudioVolumeManager", &Add<AudioVolumeManager>},
        {"AudioPlayer", &Add<AudioStreamManager>},
        {"InputController", &Add<InputController>},
    };
    return services;
}
#pragma GCC diagnostic pop

// The routine belongs to the caller but writes to this object's members, so this object must
// outlive it.
void CoreServices::StartLoad(engine::Component& caller) {
    engine::World& world = caller.GetWorld();
    for (const Service& service : Services())
        service.add(world.CreateObject(std::string(service.name)));
    caller.StartRoutine(LoadRoutine(world));
}

bool CoreServices::IsLoaded() {
    return SceneManager::Instance() && _loadingCanvas && _eventSystem;
}

engine::Routine CoreServices::LoadRoutine(engine::World& world) {
    auto& assets = world.Module<engine::AssetDatabase>();
    // Requested before the wait for the settings, so that both can load at the same time.
    const auto eventSystemRequest =
        assets.LoadAsync<engine::SceneObject>(PackagedResources::AssetName(EVENT_SYSTEM_PATH_));
    world.Log().Info("Load DraventSettings");
    const auto settingsRequest = assets.LoadAsync<DraventSettings>(
        PackagedResources::AssetName(DraventSettings::kResourceName));

    // Named waits: awaiting a temporary WaitUntil with captures crashed under g++ 12.
    engine::WaitUntil settingsLoaded{[settingsRequest] { return settingsRequest->IsDone(); }};
    co_await settingsLoaded;
    // When the request gives null, Instance() below makes one more attempt by loading directly,
    // and logs why if that fails too.
    DraventSettings::SetInstance(settingsRequest->Get<DraventSettings>());
    DraventSettings* settings = DraventSettings::Instance();
    if (!settings) {
        StopStartup(world, "The start-up stops: it has no DraventSettings");
        co_return;
    }
    LoadingCanvas* loadingTemplate = settings->GetLoadingCanvas();
    if (!loadingTemplate) {
        StopStartup(world, "DraventSettings has no _loadingCanvas template; the start-up stops");
        co_return;
    }
    _loadingCanvas = &world.Instantiate(*loadingTemplate);

    engine::WaitUntil eventSystemLoaded{
        [eventSystemRequest] { return eventSystemRequest->IsDone(); }};
    co_await eventSystemLoaded;
    const auto* eventSystemTemplate = eventSystemRequest->Get<engine::SceneObject>();
    if (!eventSystemTemplate) {
        StopStartup(world, "The UI event system template could not be loaded: " +
                               eventSystemRequest->Outcome().ErrorMessage());
        co_return;
    }
    engine::SceneObject& eventSystem = world.Instantiate(*eventSystemTemplate);
    _eventSystem = eventSystem.GetComponent<UiEventSystem>();
    if (!_eventSystem) {
        StopStartup(world, "The template '" + PackagedResources::AssetName(EVENT_SYSTEM_PATH_) +
                               "' has no UiEventSystem on its root");
        co_return;
    }
    // The start-up goes on to change scenes, and the event system has to survive that.
    world.KeepAcrossScenes(eventSystem);
}

}  // namespace dravent
