#pragma once
#include "engine/math/Math.h"

namespace engine {

// The scene's one sun. Shadows come from an orthographic depth map that covers shadowBounds
// (the part of the world where shadows matter: the house and the ground round it).
struct DirectionalLight {
    Vec3 direction{0, -1, 0};  // the way the light travels
    Color color = Color::White();
    float intensity = 1;
    bool castShadows = false;
    float shadowStrength = 1;   // 0 no darkening, 1 only ambient light in shadow
    float shadowBias = 0.002f;  // in depth-map units (0..1 over the map's depth range)
    int shadowResolution = 1024;
    Bounds shadowBounds{Vec3(0), Vec3(20)};
};

}  // namespace engine
