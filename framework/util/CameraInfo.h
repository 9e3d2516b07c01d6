#pragma once
#include <string>

#include "engine/render/Camera.h"

namespace dravent {

// One registered camera: its object's name and tag as they were when it registered.
class CameraInfo {
public:
    std::string name;
    // The camera component on that object; empty once it is destroyed.
    engine::Ref<engine::Camera> link;
    std::string tag;
};

}  // namespace dravent
