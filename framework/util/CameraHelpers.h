#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "framework/util/CameraRegistry.h"

namespace dravent {

// Registers the camera on its object with the world's CameraRegistry: listed from the creation
// hook to the destroy hook, active while this component is enabled. The class-wide lookups
// read the current world's registry and give nothing when there is none.
class CameraHelpers : public engine::Component {
    ENGINE_COMPONENT(CameraHelpers)
public:
    using Entry = CameraRegistry::Entry;

    static Entry LastAdded();
    static Entry LastActivated();
    static Entry GetActiveByName(std::string_view name);
    static Entry GetActiveByTag(std::string_view tag);
    static Entry GetByName(std::string_view name);
    static Entry GetByTag(std::string_view tag);

    const Entry& Info() const { return _cameraInfo; }
    engine::Camera* Camera() const { return _camera.Get(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static CameraRegistry* CurrentRegistry();

    Entry _cameraInfo;
    engine::Ref<engine::Camera> _camera;
};

}  // namespace dravent
