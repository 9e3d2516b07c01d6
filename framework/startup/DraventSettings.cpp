/*
 * Keeps one settings object in a static reference, filled by SetInstance or, when empty, by a
 * direct load in Instance(). RegisterAsset has to come before such a load, as it lets the asset
 * database read this type from .json files.
 */
#include "framework/startup/DraventSettings.h"

#include "engine/core/World.h"
#include "engine/serial/AssetDatabase.h"
#include "framework/startup/PackagedResources.h"

namespace dravent {

engine::Ref<DraventSettings> DraventSettings::_instance;

void DraventSettings::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_loadingCanvas", _loadingCanvas);
}

void AppSettings::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_loadingCanvas", _loadingCanvas);
}

void DraventSettings::RegisterAsset(engine::World& world) {
    world.Module<engine::AssetDatabase>().RegisterReflectedAsset<DraventSettings>(".json");
}

DraventSettings* DraventSettings::Instance() {
    if (_instance) return _instance.Get();
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    world->Log().Info("Load DraventSettings");
    auto loaded = world->Module<engine::AssetDatabase>().Load<DraventSettings>(
        PackagedResources::AssetName(kResourceName));
    // The failure is not remembered: each later call tries again and logs again.
    if (!loaded) {
        world->Log().Error("DraventSettings not found! " + loaded.ErrorMessage());
        return nullptr;
    }
    _instance = loaded.Value();
    return _instance.Get();
}

void DraventSettings::SetInstance(DraventSettings* settings) {
    // Null empties the reference, so the next Instance() call loads from the packaged resources.
    _instance = settings;
    if (engine::World* world = engine::World::Current()) world->Log().Info("Set DraventSettings");
}

}  // namespace dravent
