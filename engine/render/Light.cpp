/*
 * Turns a light's stored settings into the description used for one frame, and keeps the light
 * registered with the world's Graphics module while it is enabled.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"

namespace engine {

void Light::Reflect(FieldVisitor& v) {
    Field(v, "color", _color);
    Field(v, "intensity", _intensity);
    Field(v, "shadows", _shadows);
    Field(v, "shadowStrength", _shadowStrength);
    Field(v, "shadowBias", _shadowBias);
    Field(v, "shadowResolution", _shadowResolution);
    Field(v, "shadowAreaCenter", _shadowCenter);
    Field(v, "shadowAreaSize", _shadowSize);
}

void Light::SetShadowStrength(float strength) {
    _shadowStrength = std::clamp(strength, 0.0f, 1.0f);
}

DirectionalLight Light::Describe(const Bounds& casters) const {
    DirectionalLight light;
    light.direction = GetTransform().Forward();
    light.color = _color;
    light.intensity = _intensity;
    light.castShadows = _shadows != LightShadows::None;
    light.shadowStrength = _shadowStrength;
    light.shadowBias = _shadowBias;
    light.shadowResolution = _shadowResolution;
    // One side at zero or below is enough to fit the casters: a size of (10, 0, 10) ignores the
    // stored area, its centre included.
    const bool fit = _shadowSize.x <= 0 || _shadowSize.y <= 0 || _shadowSize.z <= 0;
    light.shadowBounds = fit ? casters : Bounds(_shadowCenter, _shadowSize);
    return light;
}

void Light::OnEnable() {
    GetWorld().Module<Graphics>().AddLight(*this);
}

// Unlike OnEnable, this tests for the module first, so a light can still be disabled in a world
// where Graphics is not found.
void Light::OnDisable() {
    if (Graphics* graphics = GetWorld().FindModule<Graphics>()) graphics->RemoveLight(*this);
}

}  // namespace engine
