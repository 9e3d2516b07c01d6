#pragma once
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "framework/scenes/LoadingCanvas.h"

namespace engine {
class World;
}

namespace dravent {

// The framework's settings asset, from the packaged resource "DraventSettings": the loading
// screen's template.
class DraventSettings : public engine::Object {
public:
    static constexpr std::string_view kResourceName = "DraventSettings";

    void Reflect(engine::FieldVisitor& v);
    // Nothing to set up yet: the settings are plain data.
    void Init() {}

    // The held settings; when none is held (or it is gone), loaded now from the packaged
    // resources, logging "Load DraventSettings". Null, with the error "DraventSettings not
    // found!", when there is none.
    static DraventSettings* Instance();
    // Replaces the held settings, logging "Set DraventSettings".
    static void SetInstance(DraventSettings* settings);
    // Lets the asset database read settings files.
    static void RegisterAsset(engine::World& world);

    LoadingCanvas* GetLoadingCanvas() const { return _loadingCanvas.Get(); }
    void SetLoadingCanvas(LoadingCanvas* loadingCanvas) { _loadingCanvas = loadingCanvas; }

private:
    static engine::Ref<DraventSettings> _instance;

    engine::Ref<LoadingCanvas> _loadingCanvas;
};

// A second settings type of the same shape. The framework neither loads nor reads it; an
// application may keep its own loading screen choice in one.
class AppSettings : public engine::Object {
public:
    void Reflect(engine::FieldVisitor& v);

    LoadingCanvas* GetLoadingCanvas() const { return _loadingCanvas.Get(); }
    void SetLoadingCanvas(LoadingCanvas* loadingCanvas) { _loadingCanvas = loadingCanvas; }

private:
    engine::Ref<LoadingCanvas> _loadingCanvas;
};

}  // namespace dravent
