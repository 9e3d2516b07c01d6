#include "engine/vcam/VirtualCameras.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

VirtualCameras::VirtualCameras(World& world) : WorldModule(world) {
    world.Components().Register<VirtualCamera>();
}

void VirtualCameras::OnLateUpdate() {
    std::erase_if(_cameras, [](const Ref<VirtualCamera>& c) { return !c; });
    // By index: a camera's update may enable another.
    for (size_t i = 0; i < _cameras.size(); ++i)
        if (VirtualCamera* camera = _cameras[i].Get(); camera && camera->IsActiveAndEnabled())
            camera->UpdateCamera();
}

void VirtualCameras::Add(VirtualCamera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end())
        _cameras.emplace_back(&camera);
}

void VirtualCameras::Remove(VirtualCamera& camera) {
    // Cleared rather than erased, so that a walk in progress keeps its place.
    for (Ref<VirtualCamera>& entry : _cameras)
        if (entry == &camera) entry = nullptr;
}

}  // namespace engine
