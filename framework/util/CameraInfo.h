#pragma once
#include <string>

#include "engine/core/Component.h"

namespace dravent {

// One registered camera: its object's name and tag as they were when it registered.
class CameraInfo {
public:
    std::string name;
    // The camera component on that object; empty once it is destroyed.
    engine::Ref<engine::Component> link;
    std::string tag;
};

}  // namespace dravent
