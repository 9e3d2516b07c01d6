#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"
#include "engine/tween/Tweens.h"

namespace engine {

class VirtualCamera;

// Updates every enabled virtual camera in the late phase, after the late tweens have moved what
// the cameras follow. Registers the VirtualCamera component type for scene files.
class VirtualCameras : public WorldModule {
public:
    explicit VirtualCameras(World& world);

    int Order() const override { return Tweens::kOrder + 100; }
    void OnLateUpdate() override;

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);

private:
    std::vector<Ref<VirtualCamera>> _cameras;  // in the order they were enabled
};

}  // namespace engine
