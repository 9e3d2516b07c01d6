#include "framework/startup/Initializer.h"

#include <memory>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/serial/AssetDatabase.h"
#include "framework/scenes/SceneManager.h"
#include "framework/startup/CoreServices.h"
#include "framework/startup/StartupState.h"

namespace dravent {

namespace {
constexpr int kTargetFrameRate = 60;

// The first scene is the game: without it there is nothing to play, so a bad file in it ends the
// run (the scene manager has logged which file and why). So does one of the templates it has
// built ahead of use once it is there (the database has logged it). Later loads only report.
// Nothing is on the screen before it, so once parsed it is built in one go: built a few objects
// a frame, it would only add frames before the first page.
void LoadFirstScene(engine::World& world, ISceneManager& scenes, game::SceneName first) {
    auto& assets = world.Module<engine::AssetDatabase>();
    const size_t perFrame = assets.ObjectsPerFrame();
    assets.SetObjectsPerFrame(static_cast<size_t>(-1));
    auto& ended = scenes.OnSceneLoadEndedEvent();
    auto id = std::make_shared<ISceneManager::EndedEvent::Id>();
    *id = ended.Add([&world, &ended, first, id, perFrame](LoadSceneResult result,
                                                          game::SceneName name) {
        if (name != first) return;
        ended.Remove(*id);
        world.Module<engine::AssetDatabase>().SetObjectsPerFrame(perFrame);
        if (result == LoadSceneResult::Interrupted) return;
        auto* app = world.FindModule<engine::Application>();
        if (!app) return;
        if (result == LoadSceneResult::Failed) return app->RequestQuit(1);
        if (auto* assets = world.FindModule<engine::AssetDatabase>())
            assets->OnPrefetchFailed().Add([app](const engine::Error&) { app->RequestQuit(1); });
    });
}

engine::WaitUntil UntilLoaded(ILoadableService* service) {
    return engine::WaitUntil{[service] { return service->IsLoaded(); }};
}
// A scene service destroyed while it is awaited counts as absent.
engine::WaitUntil UntilLoaded(engine::Ref<LoadableMonoService> service) {
    return engine::WaitUntil{[service] { return !service || service->IsLoaded(); }};
}
}  // namespace

Initializer::Initializer() {
    _loadableCoreServices.push_back(std::make_unique<CoreServices>());
}

void Initializer::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_logToUI", _logToUI);
    engine::Field(v, "_sceneToLoad", _sceneToLoad);
    engine::Field(v, "_asyncLoadableServiceTemplates", _asyncLoadableServiceTemplates);
    engine::Field(v, "_orderedLoadableServices", _orderedLoadableServices);
}

bool Initializer::InitializationComplete() {
    engine::World* world = engine::World::Current();
    const StartupState* state = world ? world->FindModule<StartupState>() : nullptr;
    return state && state->InitializationComplete();
}

void Initializer::OnStart() {
    StartupState& state = GetWorld().Module<StartupState>();
    if (state.WasInitializerUsed()) {
        GetWorld().Destroy(&Owner());
        return;
    }
    state.SetInitializerUsed();
    GetWorld().GetTime().SetTargetFrameRate(kTargetFrameRate);
    StartRoutine(LoadServicesRoutine());
}

LoadableMonoService* Initializer::Entry(std::vector<engine::Ref<LoadableMonoService>>& list,
                                        size_t slot, const char* listName) {
    LoadableMonoService* service = list[slot].Get();
    if (!service)
        GetWorld().Log().Error("Initializer on '" + Owner().Name() + "': " + listName + " slot " +
                               std::to_string(slot) + " is empty; skipped");
    return service;
}

engine::Routine Initializer::LoadServicesRoutine() {
    for (auto& service : _loadableCoreServices) service->StartLoad(*this);
    // Named waits: awaiting a temporary WaitUntil with captures crashed under g++ 12.
    for (auto& service : _loadableCoreServices) {
        engine::WaitUntil loaded = UntilLoaded(service.get());
        co_await loaded;
    }

    for (size_t i = 0; i < _asyncLoadableServiceTemplates.size(); ++i)
        if (LoadableMonoService* service =
                Entry(_asyncLoadableServiceTemplates, i, "_asyncLoadableServiceTemplates"))
            service->StartLoad(*this);
    for (const auto& service : _asyncLoadableServiceTemplates) {
        if (!service) continue;
        engine::WaitUntil loaded = UntilLoaded(service);
        co_await loaded;
    }

    for (size_t i = 0; i < _orderedLoadableServices.size(); ++i) {
        LoadableMonoService* service =
            Entry(_orderedLoadableServices, i, "_orderedLoadableServices");
        if (!service) continue;
        service->StartLoad(*this);
        engine::WaitUntil loaded = UntilLoaded(engine::Ref<LoadableMonoService>(service));
        co_await loaded;
    }
    OnAllServicesLoaded();
}

void Initializer::OnAllServicesLoaded() {
    if (ISceneManager* scenes = SceneManager::Instance()) {
        LoadFirstScene(GetWorld(), *scenes, _sceneToLoad);
        scenes->ChangeScene(_sceneToLoad, true);
    } else
        GetWorld().Log().Error("Initializer on '" + Owner().Name() +
                               "': there is no SceneManager to load the next scene with");
    GetWorld().Module<StartupState>().SetInitializationComplete();
    GetWorld().Destroy(&Owner());
}

}  // namespace dravent
